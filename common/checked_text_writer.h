// A text file written whole and checked by the step that writes it.
// Every name is relative to the working folder (the current folder) and is
// the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h). Failures are reported as common/file_errors.h says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/text_writer.h"

namespace common {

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

}  // namespace common
