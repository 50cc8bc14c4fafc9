// Text files read field by field or line by line and written item by item,
// binary files read and written as byte runs, and the file operations around
// them. Every name is relative to the working folder (the current folder),
// and is the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h).
//
// Error contract: a failed open, read or write calls common::raise_error()
// with its number (53, 62, 70, 75, 76 ...) and the operation then gives its
// documented result: the empty text, 0, a run of zero bytes. A file object
// whose open failed is closed: every later operation on it does nothing and
// reports 52 "Bad file name or number", as a program addressing a file number
// that is not open would see.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

struct ScannedField;

/// A text file open for reading: string fields, numeric fields, lines.
class TextReader {
 public:
  /// Opens an existing file (error 53 when missing, 76, 70 ...).
  explicit TextReader(const std::string& name);
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;
  TextReader(TextReader&& other) noexcept;
  TextReader& operator=(TextReader&& other) noexcept;

  /// True when the open succeeded and the file is not yet closed.
  bool is_open() const { return open_; }
  /// Reads one string field: separated by commas or line ends, leading and
  /// trailing blanks dropped, a double-quoted field kept whole (error 62 at the end).
  std::string read_string_field();
  /// Reads one numeric field into a 32-bit float target.
  float read_float_field();
  /// Reads one numeric field into a 32-bit integer target.
  std::int32_t read_int32_field();
  /// Reads one whole line (error 62 at the end).
  std::string read_line();
  /// End-of-file test: the position reached the end, or a read met the end or a Ctrl-Z.
  bool at_end() const;
  /// Closes the file; closing a file that is not open does nothing.
  void close();

 private:
  int read_char();
  void finish_line_end(int first);
  void finish_field(int ending);
  int skip_blanks();
  bool check_open() const;
  ScannedField read_numeric_field();

  std::string bytes_;
  std::size_t content_end_ = 0;  // the first Ctrl-Z, or the file's length
  std::size_t pos_ = 0;
  bool end_flag_ = false;
  bool open_ = false;
};

/// A text file open for writing. It is written under a temporary hidden name
/// in the same folder and renamed over its name by the close, so that the
/// name holds the old file (or none) until the new one is complete: a
/// symbolic link of that name is replaced, never written through. A writer
/// destroyed without a close (a run ended by an exception) or one whose
/// write failed removes its temporary file and leaves the old file.
class TextWriter {
 public:
  /// Starts the file (error 76, 70 ...): refused when the name is a folder
  /// or a write-protected file (is_write_protected).
  explicit TextWriter(const std::string& name);
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  TextWriter(TextWriter&& other) noexcept;
  TextWriter& operator=(TextWriter&& other) noexcept;

  /// True when the open succeeded and the file is not yet closed.
  bool is_open() const { return fd_ >= 0; }
  /// The text's bytes, then CR LF.
  void write_text_item(std::string_view text);
  /// The number item (number text and one blank), then CR LF.
  void write_number_item_line(float value);
  void write_number_item_line(std::int32_t value);
  /// Closes the file and, when every write succeeded, puts it under its
  /// name (a failed rename is error 75 or 70). Closing a file that is not
  /// open does nothing.
  void close();

 private:
  void write_bytes(std::string_view bytes);
  void discard();
  int fd_ = -1;
  std::int64_t position_ = 0;
  bool complete_ = true;  // no write has failed
  std::string name_;
  std::string temporary_name_;
};

/// Opens the text file `name` (a TextReader or a TextWriter) for a step that
/// checks the open itself: a failed open shows no error dialog and gives none.
template <typename File>
std::optional<File> open_without_dialog(const std::string& name);

/// A text file written whole and checked by the step that writes it: a
/// failed open, write or close shows no error dialog but is noted, nothing
/// more is written after it, and the file never comes under its name.
class CheckedTextWriter {
 public:
  explicit CheckedTextWriter(const std::string& name);

  /// True once an operation on the file failed.
  bool failed() const { return failed_; }
  void write_text_item(std::string_view text);
  void write_number_item_line(float value);
  void write_number_item_line(std::int32_t value);
  /// Closes the file; true when it now stands complete under its name.
  bool close();

 private:
  template <typename Operation>
  void guard(Operation&& operation);
  std::optional<TextWriter> file_;
  bool failed_ = !file_;
};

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

/// Reads the whole file into `bytes`, whose size is the length it must have.
/// False, and nothing reported, when the file is missing, cannot be read, is
/// no plain file or is of another length. It is opened for reading only (no
/// file is made for a missing name) and without waiting (a pipe of that name
/// cannot hold the program up).
bool read_file_of_length(const std::string& name, std::string& bytes);
/// Existence test: true for a file, false for a missing name or a folder.
bool file_exists(const std::string& name);
/// Removes the file; a missing file or a failure is not reported.
void delete_file(const std::string& name);
/// True for a file (not a link, not a folder) that this user may not write,
/// or whose mode gives no one write permission (the read-only attribute's
/// form, which holds for the superuser too).
bool is_write_protected(const std::string& name);
/// Makes `target` an exact copy of `source`, replacing it. Reports nothing;
/// returns false when the copy failed.
bool copy_file(const std::string& source, const std::string& target);
/// Gives the file `source` the name `target`, replacing a file of that name.
/// Reports nothing; returns false when it failed, and `source` stays as it was.
bool move_file(const std::string& source, const std::string& target);

}  // namespace common
