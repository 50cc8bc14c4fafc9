#include "common/file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/errors.h"
#include "common/file_errors.h"
#include "common/file_faults.h"
#include "common/file_names.h"

namespace common {
namespace {

// True when the seam fails this call; errno then holds `error`, the errno
// with which the system usually fails it.
bool seam_fails(int error) {
  if (!file_operation_fails(error)) return false;
  errno = error;
  return true;
}

}  // namespace

int open_file(const std::string& name, int flags) {
  return seam_fails(EACCES) ? -1 : ::open(system_name(name).c_str(), flags | O_CLOEXEC, 0666);
}

ssize_t read_some(int fd, char* data, std::size_t length) { return seam_fails(EIO) ? -1 : ::read(fd, data, length); }

ssize_t read_some_at(int fd, char* data, std::size_t length, std::int64_t offset) {
  return seam_fails(EIO) ? -1 : ::pread(fd, data, length, static_cast<off_t>(offset));
}

ssize_t write_some_at(int fd, const char* data, std::size_t length, std::int64_t offset) {
  return seam_fails(ENOSPC) ? -1 : ::pwrite(fd, data, length, static_cast<off_t>(offset));
}

int reserve_at(int fd, std::int64_t offset, std::int64_t length) {
  return seam_fails(ENOSPC) ? -1 : ::fallocate(fd, 0, static_cast<off_t>(offset), static_cast<off_t>(length));
}

int rename_file(const std::string& from, const std::string& to) {
  return seam_fails(ENOSPC) ? -1 : ::rename(system_name(from).c_str(), system_name(to).c_str());
}

int open_or_report(const std::string& name, int flags) {
  const int fd = open_file(name, flags);
  if (fd < 0) raise_error(open_error(name, errno));
  return fd;
}

std::size_t write_at(int fd, std::string_view bytes, std::int64_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        write_some_at(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<std::int64_t>(done));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      raise_error(written < 0 ? transfer_error(errno) : kPathFileAccessError);
      break;
    }
    done += static_cast<std::size_t>(written);
  }
  return done;
}

int read_whole(int fd, std::string& bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = read_some(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return errno;
    if (got == 0) return 0;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace common
