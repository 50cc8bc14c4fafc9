// Code page 437, the character set of the text window: the glyph of every
// code as Unicode (codes 1 to 31 and 127 as their graphic glyphs, 0 as a
// blank) and the code of a typed Unicode character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace common {

/// The Unicode character of the glyph that the window shows for `code`.
char32_t cp437_glyph(std::uint8_t code);

/// The code page 437 code a typed character enters the key queue with:
/// printable ASCII as itself, the characters of codes 128 to 255, full-width
/// forms U+FF01..U+FF5E as 0x21..0x7E and the ideographic space as a blank.
/// Empty for a character the code page lacks (it is not queued).
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

/// The code 128 to 255 whose glyph is `character`; empty for any other
/// character.
std::optional<std::uint8_t> cp437_upper_code(char32_t character);

/// One UTF-8 character at the start of some bytes.
struct Utf8Character {
  enum Status { kComplete, kInvalid, kUnfinished };
  Status status = kInvalid;
  /// The character, when complete.
  char32_t value = 0;
  /// Complete: the character's bytes. Invalid: the bytes that cannot start
  /// or continue a character. Unfinished: all the bytes, which begin a
  /// character but end before it does.
  std::size_t length = 0;
};

/// Decodes the UTF-8 character that `bytes` (not empty) begins with; an
/// overlong form, a surrogate or a value above U+10FFFF is invalid.
Utf8Character decode_utf8(std::string_view bytes);

/// Appends `character` encoded as UTF-8.
void append_utf8(std::string& out, char32_t character);

}  // namespace common
