#include "common/file_calls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iterator>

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

bool clear_name(const std::string& name) {
  if (seam_fails(EACCES)) return false;
  return ::unlink(system_name(name).c_str()) == 0 || errno == ENOENT;
}

int link_file(const std::string& from, const std::string& to) {
  return seam_fails(EACCES) ? -1 : ::linkat(AT_FDCWD, system_name(from).c_str(), AT_FDCWD, system_name(to).c_str(), 0);
}

bool is_file_at(int fd, const std::string& name) {
  if (seam_fails(ENOENT)) return false;
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::lstat(system_name(name).c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

namespace {

// Where the file system cannot copy between two files in the kernel, the
// bytes go through a buffer.
bool copy_through_buffer(int from, int to, std::int64_t length) {
  std::string buffer(std::size_t{1} << 20, '\0');
  for (std::int64_t at = 0; at < length;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(length - at, std::ssize(buffer)));
    const ssize_t got = read_some_at(from, buffer.data(), wanted, at);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    if (write_at(to, std::string_view(buffer.data(), static_cast<std::size_t>(got)), at) < static_cast<std::size_t>(got))
      return false;
    at += got;
  }
  return true;
}

bool cannot_copy_in_kernel(int error) {
  return error == ENOSYS || error == EXDEV || error == EOPNOTSUPP || error == EINVAL;
}

}  // namespace

// The kernel copies the bytes (or shares them, where the file system can),
// so they never pass through the program.
bool copy_bytes(int from, int to, std::int64_t length) {
  off_t in = 0;
  off_t out = 0;
  while (in < length) {
    const ssize_t done = seam_fails(ENOSPC) ? -1
                                            : ::copy_file_range(from, &in, to, &out,
                                                                static_cast<std::size_t>(length - in), 0);
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && in == 0 && cannot_copy_in_kernel(errno)) return copy_through_buffer(from, to, length);
    if (done <= 0) return false;
  }
  return true;
}

int write_protection(const std::string& system, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) return EACCES;
  return ::faccessat(AT_FDCWD, system.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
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
