/*
 * Checks the conversion of text to C64 screen codes, first character by character from a table of
 * pairs, then on whole texts, where one input byte gives one output byte.
 */
#include "reelstow/screen_codes.h"

#include <gtest/gtest.h>

#include <string>

namespace reelstow {
namespace {

// Unsigned, so that 200 and 255 do not turn negative where char is signed.
struct ScreenCodeCase {
  unsigned char character;
  unsigned char screen_code;
};

class ScreenCodeOfCharacter : public ::testing::TestWithParam<ScreenCodeCase> {};

TEST_P(ScreenCodeOfCharacter, GivesItsC64ScreenCode) {
  const std::string text(1, static_cast<char>(GetParam().character));
  const std::string codes = ASCII2SCREENCODE(text);
  ASSERT_EQ(codes.size(), 1u);
  EXPECT_EQ(static_cast<unsigned char>(codes[0]), GetParam().screen_code);
}

// Capitals keep their code, small letters lose 96 ('a' 97 gives 1), and '[', ']' and '^' lose 64.
// Control codes and bytes from 127 up become blanks, 32.
INSTANTIATE_TEST_SUITE_P(
    Ascii2ScreenCode, ScreenCodeOfCharacter,
    ::testing::Values(ScreenCodeCase{'A', 65}, ScreenCodeCase{'Z', 90}, ScreenCodeCase{'a', 1},
                      ScreenCodeCase{'z', 26}, ScreenCodeCase{'0', 48}, ScreenCodeCase{'!', 33},
                      ScreenCodeCase{'?', 63}, ScreenCodeCase{'@', 0}, ScreenCodeCase{'\\', 44},
                      ScreenCodeCase{'[', 27}, ScreenCodeCase{']', 29}, ScreenCodeCase{'^', 30},
                      ScreenCodeCase{'_', 100}, ScreenCodeCase{'`', 32}, ScreenCodeCase{'{', 32},
                      ScreenCodeCase{'}', 32}, ScreenCodeCase{'~', 32}, ScreenCodeCase{'\t', 32},
                      ScreenCodeCase{' ', 32}, ScreenCodeCase{0, 32}, ScreenCodeCase{127, 32},
                      ScreenCodeCase{200, 32}, ScreenCodeCase{255, 32}));

TEST(Ascii2ScreenCode, EmptyTextGivesEmptyText) { EXPECT_EQ(ASCII2SCREENCODE(""), ""); }

TEST(Ascii2ScreenCode, ConvertsEveryByteOfAText) {
  const std::string text = "Hi @[x]\xC3\xA4";
  const std::string codes = ASCII2SCREENCODE(text);
  // The length 9 is needed because '@' gives a zero byte, which would otherwise end the literal.
  EXPECT_EQ(codes, std::string("\x48\x09\x20\x00\x1B\x18\x1D\x20\x20", 9));
}

}  // namespace
}  // namespace reelstow
