// Binary files read and written as byte runs at byte offsets.
// Every name is relative to the working folder (the current folder) and is
// the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h). Failures are reported as common/file_errors.h says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

/// A binary file open for reading and writing: created empty when missing,
/// never emptied; read and written as byte runs at byte offsets.
class BinaryFile {
 public:
  /// Opens for reading and writing, else reading only, else writing only.
  explicit BinaryFile(const std::string& name);
  /// Opens an existing file for reading only and without waiting (a pipe of
  /// that name cannot hold the program up); no file is made for a missing
  /// name (error 53, 70 ...). Writes to it fail.
  static BinaryFile for_reading(const std::string& name);
  /// Makes a new, empty file at `name` for reading and writing: whatever
  /// stands there is removed, never followed (a symbolic link goes, its
  /// target stays), and the file is created exclusively. A folder at the
  /// name, a name that may not be removed or a failed creation is reported
  /// (error 70, 53 ...) and gives a closed file.
  static BinaryFile made_new(const std::string& name);
  ~BinaryFile();
  BinaryFile(const BinaryFile&) = delete;
  BinaryFile& operator=(const BinaryFile&) = delete;
  BinaryFile(BinaryFile&& other) noexcept;
  BinaryFile& operator=(BinaryFile&& other) noexcept;

  /// True when the open succeeded and the file is not yet closed.
  bool is_open() const { return fd_ >= 0; }
  /// `length` bytes from `offset`; past the end of the file the run is zero
  /// bytes and the end flag is set (no error).
  std::string read_run(std::int64_t offset, std::size_t length);
  /// The same into `run`, whose size is the length: its storage is reused.
  void read_run_into(std::int64_t offset, std::string& run);
  /// Writes the bytes at `offset`, extending the file where needed.
  void write_run(std::int64_t offset, std::string_view bytes);
  /// Writes `length` zero bytes at offset 0 (as one write_run would), with
  /// the room for them taken on the disk now: a full disk fails here.
  void write_zeros(std::int64_t length);
  /// The file's current length in bytes.
  std::int64_t length() const;
  /// True when `name` is this very file: not gone, not a link to it, not
  /// another file put at the name since it was opened.
  bool stands_at(const std::string& name) const;
  /// Makes a new file at `target` as made_new does, holding this file's
  /// bytes. Reports nothing; false when it failed, and then no file of that
  /// name is left.
  bool copy_to_new(const std::string& target) const;
  /// Set when the last read met the end of the file.
  bool at_end() const { return end_flag_; }
  /// Closes the file; closing a file that is not open does nothing.
  void close();

 private:
  BinaryFile() = default;
  bool check_run(std::int64_t offset) const;
  int fd_ = -1;
  bool end_flag_ = false;
};

}  // namespace common
