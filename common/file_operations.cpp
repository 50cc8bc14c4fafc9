#include "common/file_operations.h"

#include <sys/stat.h>
#include <unistd.h>

#include "common/file_calls.h"
#include "common/file_names.h"

namespace common {

bool read_file_of_length(const std::string& name, std::string& bytes) {
  const int fd = open_file(name, kReadOnlyWithoutWaiting);
  if (fd < 0) return false;
  // One byte more than wanted is asked for: a read that gives exactly the
  // length has met the end of the file, which spares a look at its length.
  const std::size_t length = bytes.size();
  bytes.resize(length + 1);
  const ssize_t got = read_some_at(fd, bytes.data(), length + 1, 0);
  ::close(fd);
  bytes.resize(length);
  return got == static_cast<ssize_t>(length);
}

bool file_exists(const std::string& name) {
  struct stat info {};
  return ::stat(system_name(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void delete_file(const std::string& name) { ::unlink(system_name(name).c_str()); }

bool is_write_protected(const std::string& name) {
  const std::string system = system_name(name);
  struct stat info {};
  return ::lstat(system.c_str(), &info) == 0 && S_ISREG(info.st_mode) && write_protection(system, info) != 0;
}

bool link_new(const std::string& source, const std::string& target) {
  return clear_name(target) && link_file(source, target) == 0;
}

}  // namespace common
