// File names across the file layer. The programs hold names in code page 437,
// the window's code page, as they are typed and shown; the system holds them
// in UTF-8. Codes 0 to 127 are the same in both (a control code stays a
// control code: the graphic glyphs of codes 1 to 31 and 127 are for showing
// only); codes 128 to 255 are the characters of their glyphs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace common {

/// The name as the system holds it: `name` (code page 437) in UTF-8.
std::string system_name(std::string_view name);

/// The name as the programs hold it: the code page 437 codes of `name`
/// (UTF-8). Empty when `name` is no valid UTF-8 or holds a character that
/// code page 437 lacks: such a name cannot cross into the programs.
std::optional<std::string> program_name(std::string_view name);

}  // namespace common
