#include "common/text_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "common/errors.h"
#include "common/file_calls.h"
#include "common/file_errors.h"
#include "common/file_names.h"
#include "common/file_operations.h"
#include "common/number_text.h"

namespace common {
namespace {

// The hidden name in the folder of `name` under which its new content is
// written: a leading "." keeps it out of the folder listing, and the process
// number and a count keep two writers apart.
std::string temporary_name(const std::string& name, unsigned attempt) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  return name.substr(0, base) + "." + name.substr(base) + "." + std::to_string(::getpid()) + "-" +
         std::to_string(attempt) + ".tmp";
}

// Creates a temporary file for `name` that did not exist before; gives its
// descriptor, or -1 with errno set.
int create_temporary(const std::string& name, std::string& temporary) {
  static unsigned attempts = 0;
  for (;;) {
    temporary = temporary_name(name, ++attempts);
    const int fd = open_file(temporary, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
}

// Why the file under `name` may not be replaced: a folder of that name, or a
// write-protected file (which stays as it is). A symbolic link or another
// kind of entry is replaced. Gives errno, or 0.
int replace_refusal(const std::string& name, struct stat& info) {
  const std::string system = system_name(name);
  if (::lstat(system.c_str(), &info) != 0) return 0;
  if (S_ISDIR(info.st_mode)) return EISDIR;
  if (S_ISREG(info.st_mode)) return write_protection(system, info);
  return 0;
}

}  // namespace

TextWriter::TextWriter(const std::string& name) : name_(name) {
  struct stat old {};
  const int refusal = replace_refusal(name, old);
  if (refusal != 0) {
    raise_error(open_error(name, refusal));
    return;
  }
  fd_ = create_temporary(name, temporary_name_);
  if (fd_ < 0) {
    temporary_name_.clear();
    raise_error(open_error(name, errno));
    return;
  }
  // A file that is replaced keeps its permissions.
  if (S_ISREG(old.st_mode)) ::fchmod(fd_, old.st_mode & 0777);
}

TextWriter::~TextWriter() { discard(); }

TextWriter::TextWriter(TextWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      position_(std::exchange(other.position_, 0)),
      complete_(std::exchange(other.complete_, true)),
      name_(std::move(other.name_)),
      temporary_name_(std::move(other.temporary_name_)) {
  other.temporary_name_.clear();
}

TextWriter& TextWriter::operator=(TextWriter&& other) noexcept {
  if (this != &other) {
    discard();
    fd_ = std::exchange(other.fd_, -1);
    position_ = std::exchange(other.position_, 0);
    complete_ = std::exchange(other.complete_, true);
    name_ = std::move(other.name_);
    temporary_name_ = std::move(other.temporary_name_);
    other.temporary_name_.clear();
  }
  return *this;
}

// Closes the file without putting it under its name.
void TextWriter::discard() {
  if (fd_ < 0) return;
  close_fd(fd_);
  delete_file(temporary_name_);
  temporary_name_.clear();
}

void TextWriter::close() {
  if (fd_ < 0) return;
  if (!complete_) {
    discard();
    return;
  }
  const bool closed = ::close(std::exchange(fd_, -1)) == 0;
  if (!closed || rename_file(temporary_name_, name_) != 0) {
    const int error = errno;
    delete_file(temporary_name_);
    raise_error(transfer_error(error));
  }
  temporary_name_.clear();
  position_ = 0;
}

void TextWriter::write_bytes(std::string_view bytes) {
  if (fd_ < 0) {
    raise_error(kBadFileNameOrNumber);
    return;
  }
  const std::size_t written = write_at(fd_, bytes, position_);
  position_ += static_cast<std::int64_t>(written);
  if (written < bytes.size()) complete_ = false;
}

void TextWriter::write_text_item(std::string_view text) {
  std::string item(text);
  item += "\r\n";
  write_bytes(item);
}

void TextWriter::write_number_item_line(float value) { write_text_item(number_item(value)); }

void TextWriter::write_number_item_line(std::int32_t value) { write_text_item(number_item(value)); }

}  // namespace common
