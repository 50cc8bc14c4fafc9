#include "common/line_entry.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <thread>

namespace common {
namespace {

enum class EntryKind { kNumber, kText, kWholeLine };

// The longest entry text; further characters are ignored.
constexpr std::size_t kMaxEntryLength = 255;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_hex_digit(char c) { return is_digit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

bool is_octal_digit(char c) { return c >= '0' && c <= '7'; }

// The quote and comma rule: a double quote as the first character opens a
// quoted part that takes every character up to the closing quote, after which
// nothing may follow; outside a quoted part a comma is refused. Gives the
// value part (the entry without the quotes), or nothing when refused.
std::optional<std::string_view> value_part(std::string_view entry) {
  if (entry.empty() || entry.front() != '"') {
    if (entry.find(',') != std::string_view::npos) return std::nullopt;
    return entry;
  }
  const std::size_t close = entry.find('"', 1);
  if (close == std::string_view::npos) return entry.substr(1);
  if (close + 1 != entry.size()) return std::nullopt;
  return entry.substr(1, close - 1);
}

// "&" alone, "&H" with up to 16 hexadecimal digits or "&O" with up to 22
// octal digits (22 only from a first digit 0 or 1, so the value fits 64 bits).
bool valid_based_number(std::string_view text) {
  if (text.size() == 1) return true;
  const std::string_view digits = text.substr(2);
  switch (text[1]) {
    case 'H':
    case 'h':
      return digits.size() <= 16 && std::all_of(digits.begin(), digits.end(), is_hex_digit);
    case 'O':
    case 'o':
      return std::all_of(digits.begin(), digits.end(), is_octal_digit) &&
             (digits.size() < 22 || (digits.size() == 22 && digits.front() <= '1'));
    default:
      return false;
  }
}

// A decimal number split into its parts as typed.
struct DecimalNumber {
  std::string_view integer;   // digits before the point, a lone leading 0 left out
  std::string_view fraction;  // digits after the point
  long exponent = 0;          // held within a few thousand: far beyond any accepted range
};

bool has_non_zero_digit(std::string_view digits) {
  return digits.find_first_not_of('0') != std::string_view::npos;
}

std::size_t leading_zeros(std::string_view digits) {
  return std::min(digits.find_first_not_of('0'), digits.size());
}

std::string_view take_digits(std::string_view text, std::size_t& at) {
  const std::size_t start = at;
  while (at < text.size() && is_digit(text[at])) ++at;
  return text.substr(start, at - start);
}

// The exponent after its letter: one sign at most, then digits that do not
// begin with 0 when there are more than one.
bool read_exponent(std::string_view text, std::size_t& at, long& exponent) {
  const bool negative = at < text.size() && text[at] == '-';
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
  const std::string_view digits = take_digits(text, at);
  if (digits.size() > 1 && digits.front() == '0') return false;
  for (const char digit : digits) exponent = std::min(exponent * 10 + (digit - '0'), 9999L);
  if (negative) exponent = -exponent;
  return true;
}

// The grammar of a decimal number entry: sign, integer part (a leading 0 is
// the whole of it), point and fraction, exponent letter after a digit once a
// non-zero digit has appeared.
std::optional<DecimalNumber> parse_decimal(std::string_view text) {
  DecimalNumber number;
  std::size_t at = text.starts_with('-') ? 1 : 0;
  if (text.substr(at).starts_with('0')) {
    ++at;
    if (at < text.size() && text[at] != '.') return std::nullopt;
  } else {
    number.integer = take_digits(text, at);
  }
  if (at < text.size() && text[at] == '.') {
    ++at;
    number.fraction = take_digits(text, at);
  }
  if (at < text.size() && (text[at] == 'E' || text[at] == 'e')) {
    const bool after_digit = at > 0 && is_digit(text[at - 1]);
    if (!after_digit || !(has_non_zero_digit(number.integer) || has_non_zero_digit(number.fraction)))
      return std::nullopt;
    if (!read_exponent(text, ++at, number.exponent)) return std::nullopt;
  }
  if (at != text.size()) return std::nullopt;
  return number;
}

// Compares the first seven significant digits (or all, when fewer) with the
// same number of digits of a limit, digit by digit.
int compare_leading_digits(std::string_view significant, std::string_view limit) {
  const std::size_t count = std::min<std::size_t>(significant.size(), 7);
  return significant.substr(0, count).compare(limit.substr(0, count));
}

// The range of a 32-bit float (3.402823E38 down to 1.401298E-45) by the
// decimal magnitude M, and the precision of eight digits.
bool within_range_and_precision(const DecimalNumber& number) {
  if (leading_zeros(number.fraction) >= 44) return false;
  const bool has_integer = !number.integer.empty();
  if (!has_integer && !has_non_zero_digit(number.fraction)) return true;
  const long magnitude = (has_integer ? static_cast<long>(number.integer.size())
                                      : -static_cast<long>(leading_zeros(number.fraction))) +
                         number.exponent;
  std::string significant(number.integer);
  significant += number.fraction;
  significant.erase(0, leading_zeros(significant));
  if (magnitude > 39 || (magnitude == 39 && compare_leading_digits(significant, "3402823") > 0)) return false;
  if (magnitude < -44 || (magnitude == -44 && compare_leading_digits(significant, "1401298") < 0)) return false;
  if (number.fraction.empty()) return true;
  if (!has_integer) return number.fraction.size() - leading_zeros(number.fraction) <= 8;
  // A lone 0 after the point (as in 5.0) adds no precision.
  const std::size_t fraction_digits = number.fraction == "0" ? 0 : number.fraction.size();
  return number.integer.size() + fraction_digits <= 8;
}

bool valid_number(std::string_view text) {
  if (text.starts_with('&')) return valid_based_number(text);
  const std::optional<DecimalNumber> number = parse_decimal(text);
  return number && within_range_and_precision(*number);
}

// The value of a valid number entry, rounded to the nearest 32-bit float.
float number_value(std::string_view text) {
  if (text.starts_with('&')) {
    if (text.size() < 3) return 0.0f;
    const int base = (text[1] == 'H' || text[1] == 'h') ? 16 : 8;
    return static_cast<float>(std::strtoull(std::string(text.substr(2)).c_str(), nullptr, base));
  }
  const float value = std::strtof(std::string(text).c_str(), nullptr);
  // "-" and "-0" give 0, not a negative zero.
  return value == 0.0f ? 0.0f : value;
}

bool accepted(EntryKind kind, std::string_view entry) {
  if (kind == EntryKind::kWholeLine) return true;
  const std::optional<std::string_view> value = value_part(entry);
  return value && (kind == EntryKind::kText || valid_number(*value));
}

// Shows the cursor while the entry waits and puts its visibility back after.
class CursorShown {
 public:
  explicit CursorShown(Window& window) : window_(window), was_visible_(window.cursor_visible()) {
    window_.set_cursor_visible(true);
  }
  ~CursorShown() { put_back(); }
  void put_back() { window_.set_cursor_visible(was_visible_); }
  CursorShown(const CursorShown&) = delete;
  CursorShown& operator=(const CursorShown&) = delete;

 private:
  Window& window_;
  bool was_visible_;
};

// One line being typed: the entry text (always the last accepted one), the
// blanks a Tab still has to insert, and the window as it was at the start.
class LineEntry {
 public:
  LineEntry(Console& console, EntryKind kind)
      : console_(console), kind_(kind), start_(console.window().snapshot()) {}

  // Reads keys until Enter; gives the entry text as typed.
  std::string read() {
    const Console::Statement entry(console_);
    CursorShown cursor(console_.window());
    for (;;) {
      const auto code = static_cast<std::uint8_t>(next_character());
      if (code == 13) break;
      act_on(code);
    }
    // Hidden before the line end, so the update that shows the line end
    // already shows the cursor hidden.
    cursor.put_back();
    console_.line_end();
    return entry_;
  }

 private:
  char next_character() {
    if (tab_blanks_ > 0) {
      --tab_blanks_;
      return ' ';
    }
    for (;;) {
      const std::string key = console_.next_key();
      if (key.size() == 1) return key.front();
    }
  }

  void act_on(std::uint8_t code) {
    switch (code) {
      case 8:
        if (entry_.empty()) return;
        entry_.pop_back();
        return redraw();
      case 9:
        tab_blanks_ = 8 - entry_.size() % 8;
        return;
      case 10: case 11: case 12: case 28: case 29: case 30: case 31:
        return;
      case 7:
        std::this_thread::sleep_for(std::chrono::milliseconds{250});
        return;
      default:
        return type(static_cast<char>(code));
    }
  }

  // A character is echoed first; a refused one is taken back by the redraw,
  // so the window shows what it showed before the key.
  void type(char character) {
    if (entry_.size() >= kMaxEntryLength) return;
    entry_ += character;
    console_.print_prompt(std::string_view(&character, 1));
    if (accepted(kind_, entry_)) return;
    entry_.pop_back();
    redraw();
  }

  // Puts back the window of the start (undoing any scrolling the echo caused)
  // and echoes the entry again.
  void redraw() {
    console_.window().restore(start_);
    console_.print_prompt(entry_);
  }

  Console& console_;
  const EntryKind kind_;
  const Window::Snapshot start_;
  std::string entry_;
  std::size_t tab_blanks_ = 0;
};

}  // namespace

float enter_number(Console& console) {
  const std::string entry = LineEntry(console, EntryKind::kNumber).read();
  return number_value(*value_part(entry));
}

std::string enter_text(Console& console) {
  const std::string entry = LineEntry(console, EntryKind::kText).read();
  return std::string(*value_part(entry));
}

std::string enter_whole_line(Console& console) { return LineEntry(console, EntryKind::kWholeLine).read(); }

// A question is one statement, its prompt, its entry and every time it is asked again included.

float numeric_question(Console& console, std::string_view prompt, float low, float high) {
  const Console::Statement question(console);
  for (;;) {
    console.print_prompt(prompt);
    console.print_prompt("? ");
    const float value = enter_number(console);
    if (value >= low && value <= high) return value;
  }
}

std::string text_question(Console& console, std::string_view prompt) {
  const Console::Statement question(console);
  console.print_prompt(prompt);
  console.print_prompt("? ");
  return enter_text(console);
}

std::string line_question(Console& console, std::string_view prompt) {
  const Console::Statement question(console);
  console.print_prompt(prompt);
  console.print_prompt(": ");
  return enter_whole_line(console);
}

}  // namespace common
