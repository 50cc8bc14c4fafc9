#include "common/key_decoder.h"

#include <optional>
#include <string>

#include "common/cp437.h"

namespace common {
namespace {

constexpr char kEscByte = '\x1b';
constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kCtrlZ = 0x1A;
// The two bytes a terminal's Backspace may send, whichever its erase character is: ^H and ^?.
// Both are Backspace, as in the shell and in other terminal programs: a terminal
// sends the other one for Ctrl+Backspace, and neither belongs in a name or a text.
constexpr unsigned char kCtrlH = 0x08, kDel = 0x7F;

/// One decoded key, close request or dropped run of bytes.
struct Token {
  enum Kind { kKey, kClose, kSuspend, kDropped, kUnfinished, kPasteStart, kPasteEnd } kind;
  // At least 1 for every kind but kUnfinished; otherwise decode_keys() would not advance.
  std::size_t length;
  Key key{};
};

Token key_token(std::size_t length, Key key) { return {Token::kKey, length, key}; }
Token dropped(std::size_t length) { return {Token::kDropped, length}; }
Token unfinished() { return {Token::kUnfinished, 0}; }

bool is_parameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool is_intermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool is_final(char c) { return c >= 0x40 && c <= 0x7E; }

/// The numbers of a parameter text "n;m"; empty numbers count as 1. Nothing
/// for a private form ("?", "<", ":").
std::optional<std::vector<int>> numbers(std::string_view parameters) {
  // Starts with one number, so an empty text gives {1}; ";5" gives {1, 5}.
  std::vector<int> result{0};
  bool empty = true;
  for (char c : parameters) {
    if (c == ';') {
      if (empty) result.back() = 1;
      result.push_back(0);
      empty = true;
    } else if (c >= '0' && c <= '9' && result.back() < 1000) {
      // A number that has reached 1000 takes no further digit, so 9999 is the largest and int
      // cannot overflow; one digit more rejects the whole text.
      result.back() = result.back() * 10 + (c - '0');
      empty = false;
    } else {
      return std::nullopt;
    }
  }
  if (empty) result.back() = 1;
  return result;
}

std::optional<std::uint8_t> tilde_key(int number) {
  switch (number) {
    case 1: case 7: return scan::kHome;
    case 2: return scan::kInsert;
    case 3: return scan::kDelete;
    case 4: case 8: return scan::kEnd;
    case 5: return scan::kPageUp;
    case 6: return scan::kPageDown;
    case 11: case 12: case 13: case 14: case 15:
      return static_cast<std::uint8_t>(scan::kF1 + number - 11);
    case 17: case 18: case 19: case 20: case 21:
      // The numbers skip 16, so the second run starts at F6 with 17; 21 gives kF1 + 9, which is
      // F10.
      return static_cast<std::uint8_t>(scan::kF1 + 5 + number - 17);
    default: return std::nullopt;
  }
}

std::optional<std::uint8_t> letter_key(char final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<std::uint8_t>(scan::kF1 + final - 'P');
    case 'Z': return scan::kShiftTab;
    default: return std::nullopt;
  }
}

/// The key of a whole sequence "parameters final" (CSI or SS3) of `length`
/// bytes; modifiers give the same key, except that Alt+F4 is the close request.
Token sequence_key(std::string_view parameters, char final, std::size_t length) {
  const auto values = numbers(parameters);
  if (!values || values->size() > 2) return dropped(length);
  const int first = values->front();
  if (final == '~' && values->size() == 1 && (first == 200 || first == 201)) {
    return {first == 200 ? Token::kPasteStart : Token::kPasteEnd, length};
  }
  const int modifiers = values->size() == 2 ? values->back() - 1 : 0;
  std::optional<std::uint8_t> scan_code;
  if (final == '~') {
    scan_code = tilde_key(first);
  } else if (first == 1) {
    scan_code = letter_key(final);
  }
  if (!scan_code) return dropped(length);
  const bool alt = modifiers > 0 && (modifiers & 2) != 0;
  if (*scan_code == scan::kF1 + 3 && alt) return {Token::kClose, length};
  return key_token(length, Key{0, *scan_code});
}

/// ESC [ [ A to ESC [ [ E: F1 to F5 on the Linux console.
Token linux_console_function_key(std::string_view bytes, bool paused) {
  if (bytes.size() < 4) return paused ? dropped(bytes.size()) : unfinished();
  if (bytes[3] < 'A' || bytes[3] > 'E') return dropped(4);
  return key_token(4, Key{0, static_cast<std::uint8_t>(scan::kF1 + bytes[3] - 'A')});
}

/// A control sequence ESC [ parameters intermediates final, or ESC O parameters final.
Token control_sequence(std::string_view bytes, bool paused) {
  const bool csi = bytes[1] == '[';
  std::size_t end = 2;
  while (end < bytes.size() && is_parameter(bytes[end])) ++end;
  const std::size_t parameters_end = end;
  while (csi && end < bytes.size() && is_intermediate(bytes[end])) ++end;
  if (end == bytes.size()) return paused ? dropped(end) : unfinished();
  // The byte that breaks the sequence is not counted and is read next on its own: ESC [ 1 CR drops
  // three bytes, then gives Enter.
  if (!is_final(bytes[end])) return dropped(end);
  const std::size_t length = end + 1;
  // The second "[" is itself a valid final byte, so without this case the sequence would end after
  // three bytes and its letter would be read as typed text.
  if (csi && bytes[end] == '[' && length == 3) return linux_console_function_key(bytes, paused);
  if (end != parameters_end) return dropped(length);
  return sequence_key(bytes.substr(2, parameters_end - 2), bytes[end], length);
}

/// A character of two to four UTF-8 bytes, queued as its code page 437 code when it has one.
Token utf8_character(std::string_view bytes, bool paused) {
  const Utf8Character character = decode_utf8(bytes);
  if (character.status == Utf8Character::kUnfinished) return paused ? dropped(character.length) : unfinished();
  if (character.status == Utf8Character::kInvalid) return dropped(character.length);
  const auto code = cp437_from_unicode(character.value);
  return code ? key_token(character.length, Key{*code, 0}) : dropped(character.length);
}

/// The keys of the main keyboard in the order of their scan codes, as the PC
/// BIOS lays them out, each row with what it types unshifted and shifted.
struct KeyRow {
  std::uint8_t first_scan_code;
  std::string_view keys;
  std::string_view shifted;
};
// Alt with a key of the top row gives scan codes of its own (Alt+1 0x78 to
// Alt+= 0x83); Alt with any other key gives that key's scan code.
constexpr KeyRow kAltKeyRows[] = {
    {0x78, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

bool is_printable(char c) { return c >= 0x20 && c <= 0x7E; }

/// Alt with the key that types the printable character `c`: code 0 and the
/// scan code a PC keyboard gives, which no entry or question takes.
Key alt_key(char c) {
  for (const KeyRow& row : kAltKeyRows) {
    std::size_t at = row.keys.find(c);
    if (at == std::string_view::npos) at = row.shifted.find(c);
    if (at != std::string_view::npos) return Key{0, static_cast<std::uint8_t>(row.first_scan_code + at)};
  }
  return Key{};
}

Token escape(std::string_view bytes, bool paused) {
  if (bytes.size() == 1) return paused ? key_token(1, keys::kEsc) : unfinished();
  if (bytes[1] == '[' || bytes[1] == 'O') return control_sequence(bytes, paused);
  // A terminal sends Alt with a key as ESC before that key's character.
  if (is_printable(bytes[1])) return key_token(2, alt_key(bytes[1]));
  if (static_cast<unsigned char>(bytes[1]) >= 0x80) {
    // Alt with a key of another layout (Alt+ä): its scan code is not known, so it is dropped whole.
    const Token character = utf8_character(bytes.substr(1), paused);
    return character.kind == Token::kUnfinished ? character : dropped(1 + character.length);
  }
  // ESC before a control byte starts no sequence: Esc, then that byte's own key.
  return key_token(1, keys::kEsc);
}

Token control_byte(unsigned char byte) {
  switch (byte) {
    case kCtrlC: return {Token::kClose, 1};
    case kCtrlZ: return {Token::kSuspend, 1};
    case '\r': return key_token(1, keys::kEnter);
    case '\n': return key_token(1, keys::kCtrlEnter);
    case '\t': return key_token(1, keys::kTab);
    case kCtrlH: case kDel: return key_token(1, keys::kBackspace);
    case 0x00: return dropped(1);
    default: return key_token(1, Key{byte, 0});
  }
}

Token next_token(std::string_view bytes, bool paused) {
  const auto byte = static_cast<unsigned char>(bytes[0]);
  if (bytes[0] == kEscByte) return escape(bytes, paused);
  if (byte < 0x20 || byte == kDel) return control_byte(byte);
  if (byte < 0x80) return key_token(1, Key{byte, 0});
  return utf8_character(bytes, paused);
}

}  // namespace

DecodedInput decode_keys(std::string_view bytes, bool paused) {
  DecodedInput result;
  while (result.used < bytes.size()) {
    const Token token = next_token(bytes.substr(result.used), paused);
    if (token.kind == Token::kUnfinished) break;
    if (token.kind == Token::kKey) result.keys.push_back(token.key);
    if (token.kind == Token::kClose) result.close_request = true;
    if (token.kind == Token::kSuspend) result.suspend_request = true;
    if (token.kind == Token::kPasteStart || token.kind == Token::kPasteEnd) {
      result.paste_marks.push_back({result.keys.size(), token.kind == Token::kPasteStart});
    }
    result.used += token.length;
  }
  return result;
}

}  // namespace common
