// Text files read field by field or line by line.
// Every name is relative to the working folder (the current folder) and is
// the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h). Failures are reported as common/file_errors.h says.
#pragma once

#include <cstdint>
#include <string>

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

}  // namespace common
