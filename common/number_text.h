// Number text, text number, numeric fields, whole-number rounding and floor:
// the one way both programs turn numbers into text and text into numbers.
// These forms reach playlist.txt, chapters.txt, chapters_audio.txt and the
// image, and the other program reads them back, so they are exact to the
// character.
//
// Error contract: conditions 5, 6 and 9 go through common::raise_error() and
// the operation then gives 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace common {

/// Number text of a 32-bit float: sign position, at most 7 significant
/// digits, fixed or exponent form (" .5", " 16.66667", " 1.234568E+07").
std::string number_text(float value);
/// Number text of a whole number: sign position and every digit.
std::string number_text(std::int64_t value);
inline std::string number_text(std::int32_t value) { return number_text(static_cast<std::int64_t>(value)); }

/// Number item: the number text followed by one blank.
std::string number_item(float value);
std::string number_item(std::int64_t value);
inline std::string number_item(std::int32_t value) { return number_item(static_cast<std::int64_t>(value)); }

/// The last two characters of a number text: " 5" for 5, "15" for 15 or 115.
inline std::string last_two_characters(const std::string& number_text) {
  return number_text.substr(number_text.size() - 2);
}

/// Text number of a whole text (the text-number rule): blanks and tabs are
/// skipped, "&H", "&O" and "&B" based numbers are known, the first character
/// that cannot continue the number ends it, no digits give 0. Error 6 for a
/// based number with too many digits (result 0).
long double text_number(std::string_view text);
/// Whether the text-number rule finds a number at the start of the text: a
/// digit, behind blanks, a sign or a point, or a based number's digit. A
/// text without one ("frame_0002") gives 0 without being zero.
bool has_leading_number(std::string_view text);

/// The number at the start of one numeric field of a text file, as scanned
/// from the field's characters (which begin after the field's leading
/// blanks). `length` is the count of characters that belong to the number;
/// the character at `length` (if any) is the one that ended it.
struct ScannedField {
  double value = 0;       ///< nearest 64-bit float of the first 17 significant digits
  bool overflow = false;  ///< too many digits or beyond the 64-bit float range
  std::size_t length = 0;
};
/// Scans a numeric field: like the text number, but a blank or tab ends the
/// number and only "&H" and "&O" are known.
ScannedField scan_numeric_field(std::string_view chars);
/// A scanned field stored into a 32-bit float target (error 6 beyond its range; then 0).
float field_to_float(const ScannedField& field);
/// A scanned field stored into a 32-bit integer target by whole-number
/// rounding (error 6 outside the int32 range; then 0).
std::int32_t field_to_int32(const ScannedField& field);

/// Whole-number rounding: nearest whole number, exact ties to the even one.
std::int64_t round_whole(long double value);
/// Whole-number rounding for a byte value: error 5 outside 0 to 255 (then 0).
std::uint8_t to_byte(long double value);
/// Whole-number rounding for an index into an array with bounds 0..upper:
/// error 9 outside them (then 0).
std::size_t to_index(long double value, std::size_t upper);

/// Floor: the integer part of a number, in its own type.
inline float floor_of(float value) { return __builtin_floorf(value); }
inline long double floor_of(long double value) { return __builtin_floorl(value); }

}  // namespace common
