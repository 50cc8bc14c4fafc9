// Text files written item by item, put under their name when complete.
// Every name is relative to the working folder (the current folder) and is
// the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h). Failures are reported as common/file_errors.h says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace common {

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

}  // namespace common
