#include "common/file_names.h"

#include <cstdint>

#include "common/cp437.h"

namespace common {

std::string system_name(std::string_view name) {
  std::string utf8;
  for (const char c : name) {
    const auto code = static_cast<std::uint8_t>(c);
    if (code < 0x80) {
      utf8 += c;
    } else {
      append_utf8(utf8, cp437_glyph(code));
    }
  }
  return utf8;
}

std::optional<std::string> program_name(std::string_view name) {
  std::string codes;
  while (!name.empty()) {
    const Utf8Character character = decode_utf8(name);
    if (character.status != Utf8Character::kComplete) return std::nullopt;
    if (character.value < 0x80) {
      codes += static_cast<char>(character.value);
    } else {
      const auto code = cp437_upper_code(character.value);
      if (!code) return std::nullopt;
      codes += static_cast<char>(*code);
    }
    name.remove_prefix(character.length);
  }
  return codes;
}

}  // namespace common
