// The key queue: a ring of 16 slots holding at most 15 pending keys, each a
// (character code, scan code) pair, and the key poll. One thread may push
// while another polls.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

namespace common {

/// One key: the code page 437 character (0 for a key without one) and the PC BIOS scan code.
struct Key {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
  bool operator==(const Key&) const = default;
};

/// PC BIOS scan codes of the keys without a character.
namespace scan {
inline constexpr std::uint8_t kF1 = 59, kF10 = 68, kHome = 71, kUp = 72, kPageUp = 73, kLeft = 75,
                              kRight = 77, kEnd = 79, kDown = 80, kPageDown = 81, kInsert = 82,
                              kDelete = 83, kShiftTab = 15;
}

/// The keys of Enter, Backspace, Tab and Esc (with their scan codes), as typed and as scripted.
namespace keys {
inline constexpr Key kEnter{13, 28};
inline constexpr Key kCtrlEnter{10, 28};
inline constexpr Key kBackspace{8, 14};
inline constexpr Key kTab{9, 15};
inline constexpr Key kEsc{27, 1};
inline constexpr Key kUp{0, scan::kUp};
inline constexpr Key kF1{0, scan::kF1};
}  // namespace keys

class KeyQueue {
 public:
  static constexpr std::size_t kSlots = 16;
  /// Queues a key; returns false (and drops it) when 15 keys are already pending.
  bool push(Key key);
  /// Key poll: the oldest key as a one-character text (its code, when the code
  /// is not 0 or both bytes are 0) or a two-character text (0, scan code);
  /// the empty text when nothing is pending. Never waits.
  std::string poll();
  bool empty() const { return head_ == tail_; }
  std::size_t size() const { return (tail_ + kSlots - head_) % kSlots; }

 private:
  std::array<Key, kSlots> slots_{};
  // Only push() advances the tail and only poll() the head, so a front end
  // may fill the queue from its own thread while the program polls.
  std::atomic<std::size_t> head_ = 0;
  std::atomic<std::size_t> tail_ = 0;
};

}  // namespace common
