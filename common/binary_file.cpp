#include "common/binary_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "common/errors.h"
#include "common/file_calls.h"
#include "common/file_errors.h"
#include "common/file_operations.h"

namespace common {

// Reading and writing; when that is refused, reading only; when that fails
// too, writing only. The file is created empty when missing, never emptied.
BinaryFile::BinaryFile(const std::string& name) {
  fd_ = open_file(name, O_RDWR | O_CREAT);
  if (fd_ >= 0) return;
  if (!is_refusal(errno)) {
    raise_error(open_error(name, errno));
    return;
  }
  fd_ = open_file(name, O_RDONLY);
  if (fd_ < 0) fd_ = open_or_report(name, O_WRONLY | O_CREAT);
}

BinaryFile BinaryFile::for_reading(const std::string& name) {
  BinaryFile file;
  file.fd_ = open_or_report(name, kReadOnlyWithoutWaiting);
  return file;
}

BinaryFile BinaryFile::made_new(const std::string& name) {
  BinaryFile file;
  if (!clear_name(name)) {
    raise_error(open_error(name, errno));
    return file;
  }
  file.fd_ = open_or_report(name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW);
  return file;
}

BinaryFile::~BinaryFile() { close(); }

BinaryFile::BinaryFile(BinaryFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), end_flag_(std::exchange(other.end_flag_, false)) {}

BinaryFile& BinaryFile::operator=(BinaryFile&& other) noexcept {
  if (this != &other) {
    close();
    fd_ = std::exchange(other.fd_, -1);
    end_flag_ = std::exchange(other.end_flag_, false);
  }
  return *this;
}

void BinaryFile::close() {
  close_fd(fd_);
  end_flag_ = false;
}

bool BinaryFile::check_run(std::int64_t offset) const {
  if (fd_ < 0) {
    raise_error(kBadFileNameOrNumber);
    return false;
  }
  if (offset < 0) {
    raise_error(kBadRecordNumber);
    return false;
  }
  return true;
}

// Past the end of the file the rest of the run stays zero bytes.
std::string BinaryFile::read_run(std::int64_t offset, std::size_t length) {
  std::string run(length, '\0');
  read_run_into(offset, run);
  return run;
}

void BinaryFile::read_run_into(std::int64_t offset, std::string& run) {
  const std::size_t length = run.size();
  std::size_t done = 0;
  if (check_run(offset)) {
    while (done < length) {
      const ssize_t got =
          read_some_at(fd_, run.data() + done, length - done, offset + static_cast<std::int64_t>(done));
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        raise_error(transfer_error(errno));
        break;
      }
      if (got == 0) break;
      done += static_cast<std::size_t>(got);
    }
    end_flag_ = done < length;
  }
  std::fill(run.begin() + static_cast<std::ptrdiff_t>(done), run.end(), '\0');
}

void BinaryFile::write_run(std::int64_t offset, std::string_view bytes) {
  if (check_run(offset)) write_at(fd_, bytes, offset);
}

// A new, empty file takes the zero bytes as room reserved on the disk, which
// reads as zeros without a byte written; a full disk fails there as the write
// would. Where the file system cannot reserve room, and in a file that is not
// empty (whose bytes must become zeros) or not a plain file, they are written.
void BinaryFile::write_zeros(std::int64_t length) {
  if (!check_run(0)) return;
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
    int reserved = reserve_at(fd_, 0, length);
    while (reserved != 0 && errno == EINTR) reserved = reserve_at(fd_, 0, length);
    if (reserved == 0) return;
    if (errno != EOPNOTSUPP && errno != ENOSYS) {
      raise_error(transfer_error(errno));
      return;
    }
  }
  write_at(fd_, std::string(static_cast<std::size_t>(length), '\0'), 0);
}

bool BinaryFile::stands_at(const std::string& name) const { return fd_ >= 0 && is_file_at(fd_, name); }

bool BinaryFile::copy_to_new(const std::string& target) const {
  const CaughtErrors quiet;
  BinaryFile copy = made_new(target);
  if (copy.is_open() && copy_bytes(fd_, copy.fd_, length()) && !quiet.any()) return true;
  if (copy.stands_at(target)) delete_file(target);
  return false;
}

std::int64_t BinaryFile::length() const {
  if (fd_ < 0) {
    raise_error(kBadFileNameOrNumber);
    return 0;
  }
  struct stat info {};
  if (::fstat(fd_, &info) != 0) {
    raise_error(kPathFileAccessError);
    return 0;
  }
  return info.st_size;
}

}  // namespace common
