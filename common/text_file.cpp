#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <utility>

#include "common/errors.h"
#include "common/file_faults.h"
#include "common/file_names.h"
#include "common/number_text.h"
#include "common/string_field.h"

namespace common {
namespace {

constexpr int kEnd = -1;  // the result of a character read that met the end

// Every name below is the program's (code page 437) and goes to the system
// as system_name(name).

bool is_folder(const std::string& name) {
  struct stat info {};
  return ::stat(system_name(name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The folder part of a name: "." for a name without one.
std::string folder_of(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The system calls under every file operation. The test seam can fail each
// of them as the system fails it: a refused open, a failed read, a write to
// a full disk, a failed rename. True when it fails this one; errno then holds `error`.
bool seam_fails(int error) {
  if (!file_operation_fails(error)) return false;
  errno = error;
  return true;
}

// Reading only, and without waiting for a writer when the name is a pipe.
constexpr int kReadOnlyWithoutWaiting = O_RDONLY | O_NONBLOCK | O_NOCTTY;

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

// Takes room on the disk for the bytes from `offset` on, extending the file;
// what was not written reads as zero bytes.
int reserve_at(int fd, std::int64_t offset, std::int64_t length) {
  return seam_fails(ENOSPC) ? -1 : ::fallocate(fd, 0, static_cast<off_t>(offset), static_cast<off_t>(length));
}

bool is_refusal(int error) { return error == EACCES || error == EPERM || error == EROFS; }

// The error number for a failed open of `name` with errno `error`.
int open_error(const std::string& name, int error) {
  if (error == ENOTDIR) return kPathNotFound;
  if (error == ENOENT) return is_folder(folder_of(name)) ? kFileNotFound : kPathNotFound;
  if (is_refusal(error) || error == ETXTBSY) return kPermissionDenied;
  if (error == ENOMEDIUM || error == ENODEV) return kDeviceUnavailable;
  return kFileNotFound;
}

// Why the plain file `system` (the system's name) with the status `info`
// is write-protected: this user may not write it, or its mode gives no one
// write permission, the read-only attribute's form, which protects the file
// from the superuser too. Gives errno, or 0.
int write_protection(const std::string& system, const struct stat& info) {
  if ((info.st_mode & 0222) == 0) return EACCES;
  return ::faccessat(AT_FDCWD, system.c_str(), W_OK, AT_EACCESS) == 0 ? 0 : errno;
}

// The error number for a failed read or write with errno `error`.
int transfer_error(int error) { return is_refusal(error) ? kPermissionDenied : kPathFileAccessError; }

// Opens `name` with `flags`; reports a failure and gives -1.
int open_or_report(const std::string& name, int flags) {
  const int fd = open_file(name, flags);
  if (fd < 0) raise_error(open_error(name, errno));
  return fd;
}

// Writes every byte of `bytes` at `offset`; reports a refused or short write
// (the bytes already written stay). Gives the count written.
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

// Appends the file's bytes to `bytes`; gives errno of a failed read, else 0.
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

}  // namespace

// ---------------------------------------------------------------- TextReader

TextReader::TextReader(const std::string& name) {
  const int fd = open_or_report(name, O_RDONLY);
  if (fd < 0) return;
  const int read_failure = read_whole(fd, bytes_);
  ::close(fd);
  content_end_ = readable_content(bytes_).size();
  end_flag_ = content_end_ == 0 && !bytes_.empty();
  open_ = true;
  if (read_failure != 0) raise_error(transfer_error(read_failure));
}

TextReader::~TextReader() = default;

TextReader::TextReader(TextReader&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      content_end_(std::exchange(other.content_end_, 0)),
      pos_(std::exchange(other.pos_, 0)),
      end_flag_(std::exchange(other.end_flag_, false)),
      open_(std::exchange(other.open_, false)) {}

TextReader& TextReader::operator=(TextReader&& other) noexcept {
  if (this != &other) {
    bytes_ = std::move(other.bytes_);
    content_end_ = std::exchange(other.content_end_, 0);
    pos_ = std::exchange(other.pos_, 0);
    end_flag_ = std::exchange(other.end_flag_, false);
    open_ = std::exchange(other.open_, false);
  }
  return *this;
}

void TextReader::close() {
  bytes_.clear();
  content_end_ = 0;
  pos_ = 0;
  end_flag_ = false;
  open_ = false;
}

bool TextReader::at_end() const {
  if (!open_) {
    raise_error(kBadFileNameOrNumber);
    return true;  // so that a loop "until the end" over a file that is not open ends
  }
  return pos_ >= bytes_.size() || end_flag_;
}

// One character, or kEnd. A Ctrl-Z is never delivered: the position stays on
// it, so every later read meets it again.
int TextReader::read_char() {
  if (pos_ >= content_end_) {
    end_flag_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(bytes_[pos_++]);
}

// After a CR or an LF: its partner (LF after CR, CR after LF) belongs to the
// same line end. Reading on to the end sets the end flag, so the test is true
// right after the last line end.
void TextReader::finish_line_end(int first) {
  int next = read_char();
  if (next == kEnd) return;
  if (next == (first == '\r' ? '\n' : '\r')) {
    next = read_char();
    if (next == kEnd) return;
  }
  --pos_;
}

// The character that ended a field: a comma is consumed, a CR or LF is
// finished as a line end, at the end nothing follows.
void TextReader::finish_field(int ending) {
  if (ending == '\r' || ending == '\n') finish_line_end(ending);
}

// The first character that is not a blank (a numeric field skips no tabs).
int TextReader::skip_blanks() {
  int c = read_char();
  while (c == ' ') c = read_char();
  return c;
}

bool TextReader::check_open() const {
  if (!open_) raise_error(kBadFileNameOrNumber);
  return open_;
}

std::string TextReader::read_string_field() {
  if (!check_open()) return {};
  ScannedStringField field = scan_string_field(std::string_view(bytes_).substr(pos_, content_end_ - pos_));
  pos_ += field.end;
  const int ending = read_char();  // the comma, CR or LF that ended the field, or the end
  if (!field.found) {
    raise_error(kInputPastEndOfFile);
    return {};
  }
  finish_field(ending);
  return std::move(field.text);
}

// The number of one numeric field, with the move to the next field after it.
ScannedField TextReader::read_numeric_field() {
  if (!check_open()) return {};
  if (skip_blanks() == kEnd) {
    raise_error(kInputPastEndOfFile);
    return {};
  }
  --pos_;
  const ScannedField field = scan_numeric_field(std::string_view(bytes_).substr(pos_, content_end_ - pos_));
  pos_ += field.length;
  int c = read_char();
  while (c != ' ' && c != ',' && c != '\r' && c != '\n' && c != kEnd) c = read_char();
  if (c == ' ') {
    c = skip_blanks();
    if (c != ',' && c != '\r' && c != '\n' && c != kEnd) {
      --pos_;
      return field;
    }
  }
  finish_field(c);
  return field;
}

float TextReader::read_float_field() { return field_to_float(read_numeric_field()); }

std::int32_t TextReader::read_int32_field() { return field_to_int32(read_numeric_field()); }

std::string TextReader::read_line() {
  if (!check_open()) return {};
  int c = read_char();
  if (c == kEnd) {
    raise_error(kInputPastEndOfFile);
    return {};
  }
  std::string line;
  for (; c != '\r' && c != '\n' && c != kEnd; c = read_char()) line += static_cast<char>(c);
  finish_field(c);
  return line;
}

// ---------------------------------------------------------------- TextWriter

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

int rename_file(const std::string& from, const std::string& to) {
  return seam_fails(ENOSPC) ? -1 : ::rename(system_name(from).c_str(), system_name(to).c_str());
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

// ---------------------------------------------------------------- CheckedTextWriter

template <typename File>
std::optional<File> open_without_dialog(const std::string& name) {
  const CaughtErrors refused;
  File file(name);
  if (refused.any() || !file.is_open()) return std::nullopt;
  return file;
}

template std::optional<TextReader> open_without_dialog(const std::string& name);
template std::optional<TextWriter> open_without_dialog(const std::string& name);

CheckedTextWriter::CheckedTextWriter(const std::string& name) : file_(open_without_dialog<TextWriter>(name)) {}

template <typename Operation>
void CheckedTextWriter::guard(Operation&& operation) {
  if (failed_) return;
  const CaughtErrors refused;
  operation();
  failed_ = refused.any();
}

void CheckedTextWriter::write_text_item(std::string_view text) {
  guard([this, text] { file_->write_text_item(text); });
}

void CheckedTextWriter::write_number_item_line(float value) {
  guard([this, value] { file_->write_number_item_line(value); });
}

void CheckedTextWriter::write_number_item_line(std::int32_t value) {
  guard([this, value] { file_->write_number_item_line(value); });
}

bool CheckedTextWriter::close() {
  if (failed_) {
    const CaughtErrors already_told;
    if (file_) file_->close();  // removes what was written
    return false;
  }
  guard([this] { file_->close(); });
  return !failed_;
}

// ---------------------------------------------------------------- BinaryFile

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

// ---------------------------------------------------------------- file operations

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

bool copy_file(const std::string& source, const std::string& target) {
  std::error_code error;
  const bool copied =
      std::filesystem::copy_file(system_name(source), system_name(target),
                                 std::filesystem::copy_options::overwrite_existing, error);
  return copied && !error;
}

bool move_file(const std::string& source, const std::string& target) { return rename_file(source, target) == 0; }

}  // namespace common
