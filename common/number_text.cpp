#include "common/number_text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/errors.h"

namespace common {
namespace {

// ---- Number text ----------------------------------------------------------

// The seven significant digits of a float with trailing zeros dropped, and the
// decimal exponent of the first one. glibc rounds the exact binary value, a
// tie to the even digit, and carries into the exponent.
struct SevenDigits {
  std::string digits;
  int exponent = 0;
};

SevenDigits seven_digits(float magnitude) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(magnitude));
  SevenDigits rounded{std::string(1, buffer[0]) + std::string(buffer + 2, 6), std::atoi(buffer + 9)};
  rounded.digits.erase(rounded.digits.find_last_not_of('0') + 1);
  return rounded;
}

// Fixed form as long as at most seven digits follow the point.
bool fits_fixed_form(const SevenDigits& rounded) {
  const int count = static_cast<int>(rounded.digits.size());
  return rounded.exponent <= 6 && count - rounded.exponent <= 8;
}

// A value below 1 has no "0" before the point.
std::string fixed_form(const SevenDigits& rounded) {
  const std::string& digits = rounded.digits;
  if (rounded.exponent < 0) {
    std::string text(1, '.');
    text.append(static_cast<std::size_t>(-rounded.exponent - 1), '0');
    return text.append(digits);
  }
  const auto whole_digits = static_cast<std::size_t>(rounded.exponent + 1);
  if (digits.size() <= whole_digits) return digits + std::string(whole_digits - digits.size(), '0');
  return digits.substr(0, whole_digits) + "." + digits.substr(whole_digits);
}

std::string exponent_form(const SevenDigits& rounded) {
  std::string text = rounded.digits.substr(0, 1);
  if (rounded.digits.size() > 1) text.append(1, '.').append(rounded.digits, 1);
  char exponent[16];
  std::snprintf(exponent, sizeof exponent, "E%c%02d", rounded.exponent < 0 ? '-' : '+', std::abs(rounded.exponent));
  return text + exponent;
}

// ---- Scanning a number ----------------------------------------------------

// How the conversion of a whole text and a numeric field of a text file differ.
struct ScanRules {
  bool blanks_skipped;       // a whole text skips blanks and tabs; a field ends at them
  bool binary_known;         // "&B" is known only to a whole text
  bool leading_zeros_count;  // a field counts every based digit toward the limits
};

constexpr ScanRules kTextRules{true, true, false};
constexpr ScanRules kFieldRules{false, false, true};

// More significant digits than these are not kept; a numeric field reports them as an overflow.
constexpr std::size_t kKeptDigits = 256;
// A numeric field forms its value from this many significant digits, the rest dropped.
constexpr std::size_t kFieldDigits = 17;
// The exponent holds at most this many significant digits.
constexpr int kExponentDigits = 18;

// A decimal number as scanned: the value is 0.digits x 10^(point + exponent).
struct DecimalNumber {
  bool negative = false;
  bool any_digit = false;       // a digit of the number itself (not of its exponent), zeros included
  std::string digits;           // the first significant digits
  bool digits_dropped = false;  // more significant digits than are kept
  std::int64_t point = 0;
  bool exponent_negative = false;
  std::int64_t exponent_magnitude = 0;
  bool exponent_cut = false;  // a digit beyond the exponent's limit ended the number
  bool ampersand = false;     // an "&" in the start state: a based number follows at `end`
  std::size_t end = 0;        // the position of the character that ended the number
};

// The states of the conversion; each character moves it on or ends the number.
class DecimalScanner {
 public:
  DecimalNumber scan(std::string_view text, const ScanRules& rules);

 private:
  enum class State { kStart, kInteger, kFraction, kExponentLetter, kExponent };

  bool take(char c);
  bool take_sign(bool minus);
  bool take_digit(int digit);
  void add_significand_digit(int digit, bool before_point);
  bool add_exponent_digit(int digit);

  State state_ = State::kStart;
  int exponent_digits_ = 0;
  DecimalNumber number_;
};

DecimalNumber DecimalScanner::scan(std::string_view text, const ScanRules& rules) {
  std::size_t pos = 0;
  for (; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (c == ' ' || c == '\t') {
      if (rules.blanks_skipped) continue;
      break;
    }
    if (c == '&' && state_ == State::kStart) {
      number_.ampersand = true;
      break;
    }
    if (!take(c)) break;
  }
  number_.end = pos;
  return number_;
}

bool DecimalScanner::take(char c) {
  if (c >= '0' && c <= '9') return take_digit(c - '0');
  switch (c) {
    case '-':
    case '+':
      return take_sign(c == '-');
    case '.':
      if (state_ != State::kStart && state_ != State::kInteger) return false;
      state_ = State::kFraction;
      return true;
    case 'D':
    case 'E':
    case 'd':
    case 'e':
      if (state_ == State::kExponentLetter || state_ == State::kExponent) return false;
      state_ = State::kExponentLetter;
      return true;
    default:
      return false;
  }
}

bool DecimalScanner::take_sign(bool minus) {
  if (state_ == State::kStart) {
    number_.negative = minus;
    state_ = State::kInteger;
    return true;
  }
  if (state_ == State::kExponentLetter) {
    number_.exponent_negative = minus;
    state_ = State::kExponent;
    return true;
  }
  return false;
}

bool DecimalScanner::take_digit(int digit) {
  switch (state_) {
    case State::kStart:
    case State::kInteger:
      state_ = State::kInteger;
      number_.any_digit = true;
      add_significand_digit(digit, true);
      return true;
    case State::kFraction:
      number_.any_digit = true;
      add_significand_digit(digit, false);
      return true;
    case State::kExponentLetter:
    case State::kExponent:
      state_ = State::kExponent;
      return add_exponent_digit(digit);
  }
  return false;
}

// Zeros before the first non-zero digit only move the point.
void DecimalScanner::add_significand_digit(int digit, bool before_point) {
  if (number_.digits.empty() && digit == 0) {
    if (!before_point) --number_.point;
    return;
  }
  if (before_point) ++number_.point;
  if (number_.digits.size() < kKeptDigits) {
    number_.digits.push_back(static_cast<char>('0' + digit));
  } else {
    number_.digits_dropped = true;
  }
}

bool DecimalScanner::add_exponent_digit(int digit) {
  if (exponent_digits_ == 0 && digit == 0) return true;
  if (exponent_digits_ == kExponentDigits) {
    number_.exponent_cut = true;
    return false;
  }
  ++exponent_digits_;
  number_.exponent_magnitude = number_.exponent_magnitude * 10 + digit;
  return true;
}

// The first `count` significant digits as one decimal literal for strtod and
// strtold, the point and the exponent folded into one power of ten.
std::string decimal_literal(const DecimalNumber& number, std::size_t count) {
  const std::string digits = number.digits.substr(0, count);
  const std::int64_t exponent = number.exponent_negative ? -number.exponent_magnitude : number.exponent_magnitude;
  const std::int64_t power = number.point + exponent - static_cast<std::int64_t>(digits.size());
  return (number.negative ? "-" : "") + digits + "E" + std::to_string(power);
}

// A based number: the value of its digits as a 64-bit two's-complement integer.
struct BasedNumber {
  std::int64_t value = 0;
  bool overflow = false;
  std::size_t end = 0;
  bool any_digit = false;
};

int base_of(char letter, const ScanRules& rules) {
  switch (letter) {
    case 'H':
    case 'h':
      return 16;
    case 'O':
    case 'o':
      return 8;
    case 'B':
    case 'b':
      return rules.binary_known ? 2 : 0;
    default:
      return 0;
  }
}

// The digit's value in bases up to 16; 16 for a character that is no digit.
int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 16;
}

// As many digits as 64 bits hold; a 22nd octal digit only behind a first digit of 0 or 1.
bool digits_fit(int base, std::size_t count, int first) {
  const std::size_t limit = base == 2 ? 64 : base == 16 ? 16 : 21;
  return count <= limit || (base == 8 && count == 22 && first <= 1);
}

// Scans the based number whose "&" stands at `ampersand`. Fewer than two
// characters behind the "&", or an unknown base letter, give 0.
BasedNumber scan_based(std::string_view text, std::size_t ampersand, const ScanRules& rules) {
  BasedNumber number{0, false, ampersand + 1};
  if (text.size() - ampersand < 3) return number;
  const int base = base_of(text[ampersand + 1], rules);
  if (base == 0) return number;
  std::uint64_t bits = 0;
  std::size_t count = 0;
  int first = 0;
  std::size_t pos = ampersand + 2;
  for (; pos < text.size(); ++pos) {
    const int digit = digit_value(text[pos]);
    if (digit >= base) break;
    number.any_digit = true;
    if (count == 0 && digit == 0 && !rules.leading_zeros_count) continue;
    if (count == 0) first = digit;
    ++count;
    bits = bits * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  number.end = pos;
  number.overflow = !digits_fit(base, count, first);
  if (!number.overflow) number.value = static_cast<std::int64_t>(bits);
  return number;
}

// The value of a decimal numeric field: the first 17 significant digits to the
// nearest 64-bit float; beyond the largest 64-bit float is an overflow.
ScannedField decimal_field(const DecimalNumber& number) {
  ScannedField field;
  field.length = number.end;
  field.overflow = number.digits_dropped || number.exponent_cut;
  if (field.overflow || number.digits.empty()) return field;
  const std::string literal = decimal_literal(number, kFieldDigits);
  field.overflow = std::fabs(std::strtold(literal.c_str(), nullptr)) > DBL_MAX;
  if (!field.overflow) field.value = std::strtod(literal.c_str(), nullptr);
  return field;
}

}  // namespace

std::string number_text(float value) {
  if (value == 0) return " 0";
  const std::string sign = std::signbit(value) ? "-" : " ";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "NaN" : "Inf");
  const SevenDigits rounded = seven_digits(std::fabs(value));
  return sign + (fits_fixed_form(rounded) ? fixed_form(rounded) : exponent_form(rounded));
}

std::string number_text(std::int64_t value) {
  const auto magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string text(1, value < 0 ? '-' : ' ');
  return text.append(std::to_string(magnitude));
}

std::string number_item(float value) { return number_text(value) + " "; }

std::string number_item(std::int64_t value) { return number_text(value) + " "; }

long double text_number(std::string_view text) {
  const DecimalNumber number = DecimalScanner().scan(text, kTextRules);
  if (number.ampersand) {
    const BasedNumber based = scan_based(text, number.end, kTextRules);
    if (based.overflow) raise_error(kOverflow);
    return static_cast<long double>(based.value);
  }
  if (number.digits.empty()) return 0;
  return std::strtold(decimal_literal(number, kKeptDigits).c_str(), nullptr);
}

bool has_leading_number(std::string_view text) {
  const DecimalNumber number = DecimalScanner().scan(text, kTextRules);
  if (!number.ampersand) return number.any_digit;
  return scan_based(text, number.end, kTextRules).any_digit;
}

ScannedField scan_numeric_field(std::string_view chars) {
  const DecimalNumber number = DecimalScanner().scan(chars, kFieldRules);
  if (!number.ampersand) return decimal_field(number);
  const BasedNumber based = scan_based(chars, number.end, kFieldRules);
  return ScannedField{static_cast<double>(based.value), based.overflow, based.end};
}

float field_to_float(const ScannedField& field) {
  // The largest magnitude a 32-bit float target takes, as the overflow test states it.
  constexpr double kFloatLimit = 3.402823466E+38;
  if (field.overflow || std::fabs(field.value) > kFloatLimit) {
    raise_error(kOverflow);
    return 0;
  }
  return static_cast<float>(field.value);
}

std::int32_t field_to_int32(const ScannedField& field) {
  const std::int64_t whole = round_whole(field.value);
  if (field.overflow || whole < INT32_MIN || whole > INT32_MAX) {
    raise_error(kOverflow);
    return 0;
  }
  return static_cast<std::int32_t>(whole);
}

std::int64_t round_whole(long double value) {
  if (std::isnan(value)) return 0;
  // Beyond the 64-bit range the nearest end of it stands in.
  const long double whole = std::clamp(std::nearbyint(value), -0x1p63L, 0x1p63L - 1);
  return static_cast<std::int64_t>(whole);
}

std::uint8_t to_byte(long double value) {
  const std::int64_t whole = round_whole(value);
  if (whole < 0 || whole > 255) {
    raise_error(kIllegalFunctionCall);
    return 0;
  }
  return static_cast<std::uint8_t>(whole);
}

std::size_t to_index(long double value, std::size_t upper) {
  const std::int64_t whole = round_whole(value);
  if (whole < 0 || static_cast<std::uint64_t>(whole) > upper) {
    raise_error(kSubscriptOutOfRange);
    return 0;
  }
  return static_cast<std::size_t>(whole);
}

}  // namespace common
