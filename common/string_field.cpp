/*
 * Cuts a field out of characters in memory, and checks names by running that same scan on them.
 */
#include "common/string_field.h"

#include <algorithm>

namespace common {
namespace {

constexpr char kCtrlZ = 26;
constexpr std::string_view kBlanks = " \t";

// Where the comma, CR or LF at or after `from` stands; the size when none does.
std::size_t field_end(std::string_view chars, std::size_t from) {
  // npos is the largest size value, so min turns "not found" into the size.
  return std::min(chars.find_first_of(",\r\n", from), chars.size());
}

}  // namespace

std::string_view readable_content(std::string_view bytes) { return bytes.substr(0, bytes.find(kCtrlZ)); }

ScannedStringField scan_string_field(std::string_view chars) {
  const std::size_t start = chars.find_first_not_of(kBlanks);
  if (start == std::string_view::npos) return {{}, false, chars.size()};
  if (chars[start] == '"') {
    const std::size_t closing = std::min(chars.find('"', start + 1), chars.size());
    // The search starts at the closing quote, so in "a,b"x, the inner comma stays and x is
    // dropped.
    return {std::string(chars.substr(start + 1, closing - start - 1)), true, field_end(chars, closing)};
  }
  const std::size_t end = field_end(chars, start);
  std::string_view text = chars.substr(start, end - start);
  // For an empty field npos + 1 wraps to 0, leaving the text empty.
  text = text.substr(0, text.find_last_not_of(kBlanks) + 1);
  return {std::string(text), true, end};
}

bool reads_back_as_string_field(std::string_view text) {
  std::string item(text);
  item += "\r\n";
  return scan_string_field(readable_content(item)).text == text;
}

}  // namespace common
