/*
 * Pushes keys into a `KeyQueue` and polls them back as text, first in, first out. A poll gives one
 * character, or a zero character plus the scan code, and the empty text when nothing waits.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/key_queue.h"

using common::Key;
using common::KeyQueue;

TEST(KeyPoll, GivesOneOrTwoCharacterTexts) {
  struct Case {
    Key key;
    std::string text;
  };
  // The scan code is dropped when there is a character: {'D', 32} gives "D". Key {0, 0} gives one
  // zero character, which differs from the empty text of an empty queue.
  const Case cases[] = {
      {{'D', 32}, "D"},
      {{0, common::scan::kUp}, std::string{'\0', 72}},
      {{0, common::scan::kF1}, std::string{'\0', 59}},
      {{13, 28}, "\r"},
      {{0, 0}, std::string(1, '\0')},
      {{219, 0}, "\xDB"},
  };
  for (const Case& c : cases) {
    KeyQueue queue;
    ASSERT_TRUE(queue.push(c.key));
    EXPECT_EQ(queue.poll(), c.text) << int{c.key.code} << "/" << int{c.key.scan};
    EXPECT_TRUE(queue.empty());
  }
}

TEST(KeyPoll, EmptyQueueGivesTheEmptyText) {
  KeyQueue queue;
  EXPECT_EQ(queue.poll(), "");
}

TEST(KeyPoll, SixteenthKeyPressedWhileBusyIsLost) {
  KeyQueue queue;
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(queue.push(Key{static_cast<std::uint8_t>('a' + i), 0}));
  EXPECT_FALSE(queue.push(Key{'z', 0}));
  EXPECT_EQ(queue.size(), 15u);
  std::string typed;
  // The empty text can end this loop because a queued key polls as at least one character.
  for (std::string key = queue.poll(); !key.empty(); key = queue.poll()) typed += key;
  EXPECT_EQ(typed, "abcdefghijklmno");
}

TEST(KeyPoll, KeepsTheOrderAcrossTheEndOfTheRing) {
  KeyQueue queue;
  std::string pressed;
  std::string polled;
  const auto press = [&](int i) {
    const char code = static_cast<char>('A' + i % 26);
    ASSERT_TRUE(queue.push(Key{static_cast<std::uint8_t>(code), 0}));
    pressed += code;
  };
  // Fourteen keys stay queued, so each later press fills the queue to its limit of 15 before the
  // poll makes room again.
  for (int i = 0; i < 14; ++i) press(i);
  for (int i = 14; i < 60; ++i) {
    press(i);
    polled += queue.poll();
  }
  while (!queue.empty()) polled += queue.poll();
  EXPECT_EQ(polled, pressed);
}
