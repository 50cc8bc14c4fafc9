/*
 * Feeds raw terminal bytes to the key decoder and compares the queued keys, the count of bytes
 * used, the close and suspend requests and the paste marks with what is expected. The second
 * argument of decode_keys steers the cases: true treats the bytes as all there is, so an
 * unfinished sequence is settled at once, while false leaves such a tail unused until more
 * arrives. The last tests check the code page 437 tables and the UTF-8 encoder, whose codes the
 * expected characters above follow, such as 0x84 for U+00E4.
 */
#include "common/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/cp437.h"

namespace {

using common::Key;
namespace scan = common::scan;

// A key carries either a character code or a scan code here, and the other half is zero. The scan
// codes in the tables are decimal for cursor and function keys, for example 72 for cursor up.
Key function_key(std::uint8_t scan_code) { return Key{0, scan_code}; }
Key character(unsigned char code) { return Key{code, 0}; }

struct KeyCase {
  // A row with a zero byte must pass its length, because a std::string built from a bare literal
  // stops at the first zero. The last row, "\0z" with length 2, shows that the zero byte gives no
  // key and z still does.
  std::string bytes;
  std::vector<Key> keys;
};

// Modifiers on cursor keys are dropped: ESC [1;5A gives the same 72 as ESC [A. Characters that
// code page 437 cannot hold, such as the euro sign, vanish whole, and the letter behind them shows
// that decoding goes on at the right byte.
TEST(KeyDecoder, TurnsTerminalInputIntoQueuedKeys) {
  const KeyCase cases[] = {
      {"a", {character('a')}},
      {"D", {character('D')}},
      {"\r", {common::keys::kEnter}},
      {"\n", {common::keys::kCtrlEnter}},
      {"\x7f", {common::keys::kBackspace}},
      {"\b", {common::keys::kBackspace}},
      {"\t", {common::keys::kTab}},
      {"\x01\x19", {character(1), character(25)}},
      {"\x1b[Z", {function_key(scan::kShiftTab)}},
      {"\x1b[A\x1b[B\x1b[C\x1b[D", {function_key(72), function_key(80), function_key(77), function_key(75)}},
      {"\x1bOA\x1bOD", {function_key(72), function_key(75)}},
      {"\x1b[1;5A\x1b[1;2D", {function_key(72), function_key(75)}},
      {"\x1b[H\x1b[F\x1bOH\x1bOF", {function_key(71), function_key(79), function_key(71), function_key(79)}},
      {"\x1b[1~\x1b[7~\x1b[4~\x1b[8~", {function_key(71), function_key(71), function_key(79), function_key(79)}},
      {"\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {function_key(82), function_key(83), function_key(73), function_key(81)}},
      {"\x1b[3;5~", {function_key(83)}},
      {"\x1bOP\x1bOQ\x1bOR\x1bOS", {function_key(59), function_key(60), function_key(61), function_key(62)}},
      {"\x1b[11~\x1b[14~\x1b[15~", {function_key(59), function_key(62), function_key(63)}},
      {"\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {function_key(64), function_key(65), function_key(66), function_key(67), function_key(68)}},
      {"\x1b[1;2P\x1b[1;5S", {function_key(59), function_key(62)}},
      {"\x1b[[A\x1b[[E", {function_key(59), function_key(63)}},
      {"\xc3\xa4\xc3\x9f", {character(0x84), character(0xE1)}},
      {"\xe2\x96\x88", {character(219)}},
      {"\xef\xbc\xa1\xef\xbd\x9e", {character('A'), character('~')}},
      {"\xe3\x80\x80", {character(' ')}},
      {"\xe2\x82\xac" "x", {character('x')}},
      {"\xe2\x98\xba", {}},
      {"\xf0\x9f\x98\x80" "y", {character('y')}},
      {"\xff\xc3" "a", {character('a')}},
      {"\x1b[200~ab\x1b[201~", {character('a'), character('b')}},
      {"\x1b[?1;2c\x1b[<0;3;4M\x1b[I" "q", {character('q')}},
      {"\x1b[99~\x1b[2;3A" "q", {character('q')}},
      {"\x1b\x1b", {common::keys::kEsc, common::keys::kEsc}},
      {"\x1b\r", {common::keys::kEsc, common::keys::kEnter}},
      {std::string("\0z", 2), {character('z')}},
  };
  for (const auto& c : cases) {
    const auto decoded = common::decode_keys(c.bytes, true);
    EXPECT_EQ(decoded.keys, c.keys) << testing::PrintToString(c.bytes);
    // The whole input must count as used even where it yields fewer keys or none; otherwise
    // ignored bytes would stay in front of later input.
    EXPECT_EQ(decoded.used, c.bytes.size()) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoded.close_request) << testing::PrintToString(c.bytes);
    EXPECT_FALSE(decoded.suspend_request) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, CtrlZAsksToSuspendAndIsNoKey) {
  // The literal is split because b is a hexadecimal digit and would otherwise be read as part of
  // the escape \x1a.
  const auto decoded = common::decode_keys("a\x1a" "b", true);
  EXPECT_TRUE(decoded.suspend_request);
  EXPECT_EQ(decoded.keys, (std::vector<Key>{character('a'), character('b')}));
  EXPECT_FALSE(decoded.close_request);
}

TEST(KeyDecoder, AltWithAKeyGivesItsScanCodeWithoutACharacter) {
  const struct {
    char key;
    std::uint8_t scan_code;
  } alt_keys[] = {
      {'q', 0x10}, {'p', 0x19}, {']', 0x1B}, {'a', 0x1E}, {'A', 0x1E}, {'l', 0x26}, {';', 0x27},
      {'"', 0x28}, {'`', 0x29}, {'~', 0x29}, {'\\', 0x2B}, {'|', 0x2B}, {'z', 0x2C}, {'Z', 0x2C},
      {'m', 0x32}, {'<', 0x33}, {'/', 0x35}, {'?', 0x35}, {' ', 0x39}, {'1', 0x78}, {'!', 0x78},
      {'9', 0x80}, {'0', 0x81}, {')', 0x81}, {'-', 0x82}, {'_', 0x82}, {'=', 0x83}, {'+', 0x83},
  };
  // The k behind each pair shows that Alt takes exactly one character with it: ESC q k gives scan
  // code 0x10 and then a plain k.
  for (const auto& c : alt_keys) {
    EXPECT_EQ(common::decode_keys(std::string{'\x1b', c.key, 'k'}, true).keys,
              (std::vector<Key>{function_key(c.scan_code), character('k')}))
        << c.key;
  }
  for (char c = 0x20; c < 0x7F; ++c) {
    if (c == '[' || c == 'O') continue;  // ESC [ and ESC O begin a sequence
    // ESC with a printable character is complete in two bytes, so the key must come even while
    // more input may follow.
    const auto keys = common::decode_keys(std::string{'\x1b', c}, false).keys;
    // This has to stop the test on failure, since front() on an empty vector is undefined.
    ASSERT_EQ(keys.size(), 1u) << c;
    EXPECT_EQ(keys.front().code, 0) << c << ": no entry or question takes it";
    EXPECT_NE(keys.front().scan, 0) << c;
  }
  // With two ESC bytes before n, the first becomes a key of its own and the second joins n as Alt.
  const KeyCase sequences[] = {
      {"\x1b\x1b" "n", {common::keys::kEsc, function_key(0x31)}},
      {"\x1b[", {}},
      {"\x1b\xc3\xa4" "b", {character('b')}},  // Alt with a key of another layout: dropped whole
  };
  for (const auto& c : sequences) {
    const auto decoded = common::decode_keys(c.bytes, true);
    EXPECT_EQ(decoded.keys, c.keys) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.used, c.bytes.size()) << testing::PrintToString(c.bytes);
  }
}

// In the modifier field 3 stands for Alt and 5 for Ctrl, so both spellings of F4 close with 3,
// while Ctrl+F4 stays an ordinary key.
TEST(KeyDecoder, CtrlCAndAltF4AskToClose) {
  for (const std::string bytes : {"\x03", "\x1b[1;3S", "\x1b[14;3~", "ab\x03"}) {
    EXPECT_TRUE(common::decode_keys(bytes, true).close_request) << testing::PrintToString(bytes);
  }
  EXPECT_FALSE(common::decode_keys("\x1b[1;5S", true).close_request);
}

// A mark's position counts the keys queued before it, not bytes. In the first row x comes before
// the start, giving 1, and x, a, b, Enter and c come before the end, giving 5. An end without a
// start is still reported.
TEST(KeyDecoder, MarksWhereAPasteBeginsAndEnds) {
  using common::PasteMark;
  const struct {
    std::string bytes;
    std::string keys;
    std::vector<PasteMark> marks;
  } cases[] = {
      {"x\x1b[200~ab\rc\x1b[201~y", "xab\rcy", {{1, true}, {5, false}}},
      {"\x1b[200~\x1b[201~", "", {{0, true}, {0, false}}},
      {"\x1b[201~q\x1b[200~", "q", {{0, false}, {1, true}}},
      {"\x1b[200;2~\x1b[202~q", "q", {}},
  };
  for (const auto& c : cases) {
    const auto decoded = common::decode_keys(c.bytes, false);
    std::string keys;
    for (const Key key : decoded.keys) keys += static_cast<char>(key.code);
    EXPECT_EQ(keys, c.keys) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.paste_marks, c.marks) << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.used, c.bytes.size()) << testing::PrintToString(c.bytes);
  }
  // A marker cut in the middle is neither reported nor used: only the a counts, so the fragment
  // can be decoded again together with its remaining bytes.
  const auto split = common::decode_keys("a\x1b[20", false);
  EXPECT_EQ(split.used, 1u);
  EXPECT_TRUE(split.paste_marks.empty());
}

// The leading k must be delivered at once, and used must stop at 1, just before the fragment.
TEST(KeyDecoder, WaitsForTheRestOfAnUnfinishedSequence) {
  const std::string unfinished[] = {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3", "\xe2\x96", "\x1b\xc3"};
  for (const auto& tail : unfinished) {
    const auto decoded = common::decode_keys("k" + tail, false);
    EXPECT_EQ(decoded.keys, std::vector<Key>{character('k')}) << testing::PrintToString(tail);
    EXPECT_EQ(decoded.used, 1u) << testing::PrintToString(tail);
  }
}

// Only ESC has a meaning alone. The other fragments give no key but still count as used, so they
// cannot merge with the next input.
TEST(KeyDecoder, LoneEscAfterThePauseIsEscAndOtherFragmentsAreDropped) {
  EXPECT_EQ(common::decode_keys("\x1b", true).keys, std::vector<Key>{common::keys::kEsc});
  for (const std::string fragment : {"\x1b[", "\x1b[1;5", "\x1bO", "\xc3", "\xe2\x96"}) {
    const auto decoded = common::decode_keys(fragment, true);
    EXPECT_TRUE(decoded.keys.empty()) << testing::PrintToString(fragment);
    EXPECT_EQ(decoded.used, fragment.size()) << testing::PrintToString(fragment);
  }
}

TEST(CodePage437, ShowsGraphicGlyphsForControlCodes) {
  EXPECT_EQ(common::cp437_glyph(0), U' ');
  EXPECT_EQ(common::cp437_glyph(1), U'\u263A');
  EXPECT_EQ(common::cp437_glyph(27), U'\u2190');
  EXPECT_EQ(common::cp437_glyph(31), U'\u25BC');
  EXPECT_EQ(common::cp437_glyph(127), U'\u2302');
  EXPECT_EQ(common::cp437_glyph(219), U'\u2588');
  EXPECT_EQ(common::cp437_glyph(255), U'\u00A0');
}

TEST(CodePage437, EveryUpperGlyphTypesBackAsItsCode) {
  // The counter is an int because an 8-bit one would wrap to 0 and never reach 256.
  for (int code = 128; code < 256; ++code) {
    const auto back = common::cp437_from_unicode(common::cp437_glyph(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
  // U+263A is the glyph shown for code 1, yet it must not convert back, or typing it would produce
  // a control code.
  EXPECT_FALSE(common::cp437_from_unicode(U'\u263A').has_value());
  EXPECT_FALSE(common::cp437_from_unicode(U'\u20AC').has_value());
}

TEST(CodePage437, EncodesGlyphsAsUtf8) {
  std::string out;
  // The four characters need one, two, three and four bytes, which covers each UTF-8 length.
  for (char32_t c : {U'A', U'\u00E4', U'\u2588', U'\U0001F600'}) common::append_utf8(out, c);
  EXPECT_EQ(out, "A\xc3\xa4\xe2\x96\x88\xf0\x9f\x98\x80");
}

}  // namespace
