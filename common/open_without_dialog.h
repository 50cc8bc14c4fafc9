// Opening a text file for a step that checks the open itself.
// Every name is relative to the working folder (the current folder) and is
// the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h). Failures are reported as common/file_errors.h says.
#pragma once

#include <optional>
#include <string>

namespace common {

/// Opens the text file `name` (a TextReader or a TextWriter) for a step that
/// checks the open itself: a failed open shows no error dialog and gives none.
template <typename File>
std::optional<File> open_without_dialog(const std::string& name);

}  // namespace common
