/*
 * Checks how numbers become text and how text becomes numbers, with tables of literal cases run
 * through one loop per test. Two readers with different rules are covered. text_number skips
 * blanks and tabs inside a number and returns only a value, while scan_numeric_field stops at them
 * and returns value, length used and an overflow flag, which field_to_float and field_to_int32
 * then take to a typed result. Tests about errors keep a RecordedErrors alive around the calls and
 * compare the numbers it collected, so calls that must stay quiet are checked before calls that
 * must fail.
 */
#include "common/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "common/errors.h"

namespace {

// Records the error numbers shown and answers Yes to each.
class RecordedErrors {
 public:
  // The callback holds this, so an instance has to stay where it was made; a copy would still
  // record into the first object.
  RecordedErrors()
      : dialog_([this](int number) {
          numbers.push_back(number);
          return true;
        }) {}
  // Declared before dialog_ so that the list exists before the callback can run and is destroyed
  // after it.
  std::vector<int> numbers;

 private:
  common::ScopedErrorDialog dialog_;
};

struct FloatText {
  float value;
  const char* text;
};

// The first column is the sign: a blank, or a minus for negative values, and negative zero gets
// the blank. Fixed form is kept while seven digits are enough: 9999999 stays, 10000000 turns into
// 1E+07. Below one the same limit holds for the decimals: .0000001 has seven, 1.2E-07 would need
// eight. Exact ties go to the even digit, so 1234566.5 gives 1234566 and 1234567.5 gives 1234568.
TEST(NumberText, FloatShowsSevenSignificantDigitsInFixedOrExponentForm) {
  const FloatText cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},
      {1.0f, " 1"},
      {-1.0f, "-1"},
      {0.5f, " .5"},
      {-0.5f, "-.5"},
      {2.5f, " 2.5"},
      {0.1f, " .1"},
      {50.0f / 3.0f, " 16.66667"},
      {50.0f / 255.0f, " .1960784"},
      {12345.6789f, " 12345.68"},
      {123456.7f, " 123456.7"},
      {1234567.0f, " 1234567"},
      {1234566.5f, " 1234566"},
      {1234567.5f, " 1234568"},
      {10000000.0f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {16777216.0f, " 1.677722E+07"},
      {1E-05f, " .00001"},
      {1.5E-05f, " .000015"},
      {1E-07f, " .0000001"},
      {0.000123456f, " 1.23456E-04"},
      {1E-08f, " 1E-08"},
      {-1E-08f, "-1E-08"},
      {3.4E+38f, " 3.4E+38"},
      {9999999.0f, " 9999999"},
      {0.00000012f, " 1.2E-07"},
      {8388609.0f, " 8388609"},
      {105.0f, " 105"},
      {-1.5f, "-1.5"},
      {FLT_MAX, " 3.402823E+38"},
      {FLT_TRUE_MIN, " 1.401298E-45"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(common::number_text(value), text) << value;
}

TEST(NumberText, InfoScreenPiecesComeFromFixedPositions) {
  // Adding 100 pads the number to two digits: " 105" without its sign column and the leading 1 is
  // "05".
  EXPECT_EQ(common::number_text(100.0f + 5.0f).substr(2), "05");
  // Cutting five characters after the sign column truncates: " 16.66667" gives 16.66, not 16.67.
  EXPECT_EQ(common::number_text(50.0f / 3.0f).substr(1, 5), "16.66");
  EXPECT_EQ(common::number_text(50.0f / 255.0f).substr(1, 5), ".1960");
}

TEST(NumberText, WholeNumberShowsEveryDigit) {
  EXPECT_EQ(common::number_text(std::int32_t{0}), " 0");
  EXPECT_EQ(common::number_text(std::int32_t{65535}), " 65535");
  EXPECT_EQ(common::number_text(INT32_MIN), "-2147483648");
  // Widened before the addition, because INT32_MAX + 1 would overflow in 32 bits.
  EXPECT_EQ(common::number_text(std::int64_t{INT32_MAX} + 1), " 2147483648");
  EXPECT_EQ(common::number_text(INT64_MIN), "-9223372036854775808");
  EXPECT_EQ(common::number_text(INT64_MAX), " 9223372036854775807");
}

TEST(NumberItem, IsTheNumberTextAndOneBlank) {
  EXPECT_EQ(common::number_item(std::int32_t{7}), " 7 ");
  EXPECT_EQ(common::number_item(std::int32_t{-7}), "-7 ");
  EXPECT_EQ(common::number_item(0.5f), " .5 ");
  EXPECT_EQ(common::number_item(std::int64_t{-1}), "-1 ");
  // Two blanks part the numbers: the closing blank of the first item and the sign column of the
  // second.
  EXPECT_EQ(common::number_item(1.0f) + common::number_item(2.0f), " 1  2 ");
}

// The value is a long double because a double cannot hold some expected results exactly; it would
// round INT64_MAX up to 2^63.
struct TextValue {
  std::string text;
  long double value;
};

// Reading ends at the first character that does not fit, and what was read so far counts: "1.5.3"
// is 1.5 and "1e-" is 1. Without digits the result is 0. Blanks and tabs are passed over even
// between digits, so "12 34.bmp" is 1234, and d marks an exponent as e does.
TEST(TextNumber, ReadsDecimalNumbersByTheTextNumberRule) {
  const TextValue cases[] = {
      {"", 0},           {"0", 0},         {"-0", 0},          {"0.000", 0},      {"abc", 0},
      {"E5", 0},         {".", 0},         {"-", 0},           {"12", 12},        {"007", 7},
      {"1.5", 1.5L},     {".5", 0.5L},     {"5.", 5},          {"1e3", 1000},     {"1E+3", 1000},
      {"1d2", 100},      {"15E-3", 0.015L}, {"10E-1", 1},      {"1e", 1},         {"1,000", 1},
      {"12abc", 12},     {"1.5.3", 1.5L},  {"--5", 0},         {"1e5e3", 100000}, {"0001.bmp", 1},
      {"1e2.bmp", 100},  {"12 34.bmp", 1234}, {" 1 2 ", 12},   {"- 5", -5},       {"\t7", 7},
      {"1 e\t2", 100},   {"+3", 3},        {"1e-", 1},         {"0.1", 0.1L},     {"-2.5e-1", -0.25L},
      {"7", 7},          {"x", 0},         {"\x1b", 0},       {"-.5", -0.5L},         {"1e0000000000000000000003", 1000},
      {"123456789012345678901234567890", 123456789012345678901234567890.0L},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(common::text_number(text), value) << '"' << text << '"';
}

// Leading zeros of the exponent do not count towards the nineteen digits. An exponent that large
// gives infinity, or 0 when it is negative.
TEST(TextNumber, ExponentEndsAtItsNineteenthSignificantDigit) {
  EXPECT_EQ(common::text_number("1e-0000000000000000001"), 0.1L);
  EXPECT_EQ(common::text_number("1e" + std::string(19, '9')), HUGE_VALL);
  EXPECT_EQ(common::text_number("5e-" + std::string(19, '9')), 0);
}

// The digits fill a 64-bit two's complement pattern: sixteen F are -1. In octal, 1 and twenty-one
// 7s are 1 + 63 set bits, again -1, while without the 1 they are INT64_MAX. A blank may stand
// before the &, but not after the prefix, and a sign before the & gives 0.
TEST(TextNumber, ReadsBasedNumbersAsSixtyFourBitIntegers) {
  const TextValue cases[] = {
      {"&H1F", 31},
      {"&O17", 15},
      {"&B101", 5},
      {"&h1f", 31},
      {"&o17", 15},
      {"&b101", 5},
      {"&H10.bmp", 16},
      {"&HFFFFFFFFFFFFFFFF", -1},
      {"&H8000000000000000", static_cast<long double>(INT64_MIN)},
      {"&H 10", 0},
      {" &H10", 16},
      {"-&H10", 0},
      {"&H", 0},
      {"&H1", 1},
      {"&X12", 0},
      {"&O8", 0},
      {"&B2", 0},
      {"&H0000000000000000001F", 31},
      {"&O1" + std::string(21, '7'), -1},
      {"&O00" + std::string(21, '7'), static_cast<long double>(INT64_MAX)},
      {"&B" + std::string(64, '1'), -1},
  };
  RecordedErrors errors;
  for (const auto& [text, value] : cases) EXPECT_EQ(common::text_number(text), value) << '"' << text << '"';
  EXPECT_TRUE(errors.numbers.empty());
}

// Leading zeros are not significant here. "&O2" with 21 zeros has a permitted count of 22 digits
// but means 2^64, one bit too many.
TEST(TextNumber, BasedNumberWithTooManySignificantDigitsIsAnOverflow) {
  const std::string cases[] = {
      "&H1" + std::string(16, '0'),
      "&O2" + std::string(21, '0'),
      "&O1" + std::string(22, '7'),
      "&B1" + std::string(64, '0'),
  };
  for (const std::string& text : cases) {
    // A new recorder for each text, so the comparison with a one-element list proves exactly one
    // error per call.
    RecordedErrors errors;
    EXPECT_EQ(common::text_number(text), 0) << text;
    EXPECT_EQ(errors.numbers, std::vector<int>{common::kOverflow}) << text;
  }
}

// A leading number tells a text that reads as 0 from one without digits.
TEST(TextNumber, TellsATextThatBeginsWithANumberFromOneThatDoesNot) {
  // A sign, a point or a base prefix is not enough; a digit valid for that base must follow. "&H0"
  // therefore counts and "&Hx.bmp" does not, though text_number reads both as 0.
  const std::pair<const char*, bool> cases[] = {
      {"0.bmp", true},   {"00", true},        {" 1 2.bmp", true}, {".5x", true},   {"-0", true},
      {"1e3.bmp", true}, {"&H1F", true},      {"&H0", true},      {"&B1", true},   {"", false},
      {"frame_0002.bmp", false}, {"-x", false}, {"+.bmp", false}, {"e5", false},  {"&H", false},
      {"&Hx.bmp", false}, {"&Q1", false}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(common::has_leading_number(text), expected) << '"' << text << '"';
}

// The length is the number of characters used up from the start, including a lone sign, point or
// prefix that leads to no number.
struct FieldScan {
  const char* chars;
  double value;
  std::size_t length;
};

// "&B101" uses up only the & and "&H 10" only the prefix. Values too small for a double become 0
// without the overflow flag. The long decimals are compared as doubles: 0.99999999999999999 is
// already 1.0 there.
TEST(NumericField, EndsAtABlankOrTabAndKnowsOnlyHexAndOctal) {
  const FieldScan cases[] = {
      {"12   ", 12, 2},
      {"12abc,5", 12, 2},
      {"-", 0, 1},
      {".", 0, 1},
      {"", 0, 0},
      {"\t5", 0, 0},
      {"1 2", 1, 1},
      {"1,2", 1, 1},
      {"-1.5 \r\n", -1.5, 4},
      {"5\r\n", 5, 1},
      {"&B101", 0, 1},
      {"&H1F,", 31, 4},
      {"&o17 ", 15, 4},
      {"&H 10", 0, 2},
      {"&HFFFFFFFFFFFFFFFF", -1, 18},
      {"1e3", 1000, 3},
      {"2.5", 2.5, 3},
      {"1e-325", 0, 6},
      {"12345678901234567890", 12345678901234567000.0, 20},
      {"0.99999999999999999999", 0.99999999999999999, 22},
  };
  for (const auto& [chars, value, length] : cases) {
    const common::ScannedField field = common::scan_numeric_field(chars);
    EXPECT_EQ(field.value, value) << '"' << chars << '"';
    EXPECT_EQ(field.length, length) << '"' << chars << '"';
    EXPECT_FALSE(field.overflow) << '"' << chars << '"';
  }
}

// Unlike in text_number, leading zeros of a hex or octal field count: seventeen zeros after &H
// overflow although the value would be 0.
TEST(NumericField, ReportsTooManyDigitsAndValuesBeyondTheDoubleRangeAsOverflow) {
  // This is 1e255, far inside the double range, so the overflow with one more zero comes from the
  // digit count and not from the size.
  const std::string digits_256 = "1" + std::string(255, '0');
  const struct {
    std::string chars;
    bool overflow;
  } cases[] = {
      {digits_256, false},
      {digits_256 + "0", true},
      {"0." + std::string(330, '0') + "1", false},
      {"1e" + std::string(18, '9'), true},
      {"1e-" + std::string(18, '9'), false},
      {"1e" + std::string(19, '1'), true},
      {"1.7976931348623157E+308", false},
      {"1.7976931348623158E+308", true},
      {"-1e309", true},
      {"&H" + std::string(16, 'F'), false},
      {"&H" + std::string(17, '0'), true},
      {"&O" + std::string(22, '1'), false},
      {"&O0" + std::string(21, '7'), false},
      {"&O2" + std::string(21, '0'), true},
      {"&O" + std::string(23, '0'), true},
  };
  for (const auto& [chars, overflow] : cases) EXPECT_EQ(common::scan_numeric_field(chars).overflow, overflow) << chars;
  EXPECT_EQ(common::scan_numeric_field("0." + std::string(330, '0') + "1").value, 0);
}

// 16777217 lies halfway between two floats and goes to the even one, 16777216; 16777219 likewise
// goes up to 16777220.
TEST(NumericField, IntoAFloatTargetRoundsToTheNearestFloat) {
  RecordedErrors errors;
  EXPECT_EQ(common::field_to_float(common::scan_numeric_field("12")), 12.0f);
  EXPECT_EQ(common::field_to_float(common::scan_numeric_field("0.1")), 0.1f);
  EXPECT_EQ(common::field_to_float(common::scan_numeric_field("16777217")), 16777216.0f);
  EXPECT_EQ(common::field_to_float(common::scan_numeric_field("16777219")), 16777220.0f);
  EXPECT_EQ(common::field_to_float(common::scan_numeric_field("3.402823466E+38")), FLT_MAX);
  EXPECT_EQ(common::field_to_float(common::scan_numeric_field("&B101")), 0.0f);
  EXPECT_TRUE(errors.numbers.empty());
}

// 2147483647.4 still rounds into the range, whereas a fraction of .5 would tie to 2147483648 and
// overflow.
TEST(NumericField, IntoAnIntegerTargetRoundsTiesToEven) {
  const struct {
    const char* chars;
    std::int32_t value;
  } cases[] = {
      {"2.5", 2},         {"3.5", 4},       {"-2.5", -2},       {"2147483647.4", 2147483647},
      {"-2147483648", INT32_MIN}, {"&H7FFFFFFF", INT32_MAX}, {"  ", 0}, {"12abc", 12},
  };
  RecordedErrors errors;
  for (const auto& [chars, value] : cases) EXPECT_EQ(common::field_to_int32(common::scan_numeric_field(chars)), value) << chars;
  EXPECT_TRUE(errors.numbers.empty());
}

// The range is judged before rounding to float: 3.4028235E+38 is nearest to FLT_MAX but lies above
// it, so it is an error. "&HFFFFFFFF" is 4294967295 here, not -1, and does not fit 32 bits.
TEST(NumericField, OverflowShowsErrorSixAndGivesZero) {
  const char* float_cases[] = {"3.4028235E+38", "-1e39", "1e400", "&H10000000000000000"};
  for (const char* chars : float_cases) {
    RecordedErrors errors;
    EXPECT_EQ(common::field_to_float(common::scan_numeric_field(chars)), 0.0f) << chars;
    EXPECT_EQ(errors.numbers, std::vector<int>{common::kOverflow}) << chars;
  }
  const char* int_cases[] = {"2147483648", "2147483647.5", "-2147483649", "&HFFFFFFFF", "1e400"};
  for (const char* chars : int_cases) {
    RecordedErrors errors;
    EXPECT_EQ(common::field_to_int32(common::scan_numeric_field(chars)), 0) << chars;
    EXPECT_EQ(errors.numbers, std::vector<int>{common::kOverflow}) << chars;
  }
}

// 8388607.5f is exactly representable and so a true tie, while 2.4999998f is a float just below
// 2.5 and must go down.
TEST(WholeNumberRounding, GoesToTheNearestWholeNumberAndTiesToTheEvenOne) {
  const struct {
    long double value;
    std::int64_t whole;
  } cases[] = {
      {0.5L, 0},   {1.5L, 2},    {2.5L, 2},     {3.5L, 4},     {-0.5L, 0},  {-1.5L, -2},
      {254.5L, 254}, {255.5L, 256}, {2.4999L, 2}, {2.5001L, 3}, {-2.7L, -3}, {0, 0},
      {8388607.5f, 8388608}, {2.4999998f, 2},
  };
  for (const auto& [value, whole] : cases) EXPECT_EQ(common::round_whole(value), whole) << static_cast<double>(value);
}

// The range is checked after rounding: 255.4 becomes 255 and passes, 255.5 becomes 256 and fails;
// -0.5 becomes 0 and passes, -0.6 becomes -1 and fails.
TEST(WholeNumberRounding, ByteOutsideZeroTo255IsErrorFiveAndGivesZero) {
  RecordedErrors errors;
  EXPECT_EQ(common::to_byte(254.5L), 254);
  EXPECT_EQ(common::to_byte(-0.5L), 0);
  EXPECT_EQ(common::to_byte(255.4L), 255);
  EXPECT_TRUE(errors.numbers.empty());
  EXPECT_EQ(common::to_byte(255.5L), 0);
  EXPECT_EQ(common::to_byte(-0.6L), 0);
  // The extra parentheses keep the comma of the braced list from splitting the macro's arguments.
  EXPECT_EQ(errors.numbers, (std::vector<int>{common::kIllegalFunctionCall, common::kIllegalFunctionCall}));
}

// The second argument is the highest index allowed, itself included. The 0 returned on failure is
// also a valid index, so only the error tells them apart.
TEST(WholeNumberRounding, IndexOutsideTheBoundsIsErrorNineAndGivesZero) {
  RecordedErrors errors;
  EXPECT_EQ(common::to_index(3000.4L, 3000), 3000u);
  EXPECT_EQ(common::to_index(-0.5L, 3000), 0u);
  EXPECT_TRUE(errors.numbers.empty());
  // The bound is 3001 so that rounding up would be accepted too; the result 3000 therefore shows
  // the tie going to even.
  EXPECT_EQ(common::to_index(3000.5L, 3001), 3000u);
  EXPECT_EQ(common::to_index(3001.0L, 3000), 0u);
  EXPECT_EQ(common::to_index(-1.0L, 3000), 0u);
  EXPECT_EQ(errors.numbers, (std::vector<int>{common::kSubscriptOutOfRange, common::kSubscriptOutOfRange}));
}

// Negative fractions go away from zero, -0.5 to -1, where a cast to an integer would give 0.
TEST(Floor, TakesTheIntegerPartDownwards) {
  EXPECT_EQ(common::floor_of(2.7f), 2.0f);
  EXPECT_EQ(common::floor_of(-0.5f), -1.0f);
  EXPECT_EQ(common::floor_of(-2.0f), -2.0f);
  EXPECT_EQ(common::floor_of(3.0f), 3.0f);
  EXPECT_EQ(common::floor_of(2.7L), 2.0L);
  EXPECT_EQ(common::floor_of(-0.5L), -1.0L);
}

}  // namespace
