#include "common/key_queue.h"

namespace common {

bool KeyQueue::push(Key key) {
  // One slot always stays free, so a full ring is told apart from an empty one.
  const std::size_t tail = tail_.load(std::memory_order_relaxed);
  const std::size_t next = (tail + 1) % kSlots;
  if (next == head_.load(std::memory_order_acquire)) return false;
  slots_[tail] = key;
  tail_.store(next, std::memory_order_release);
  return true;
}

std::string KeyQueue::poll() {
  const std::size_t head = head_.load(std::memory_order_relaxed);
  if (head == tail_.load(std::memory_order_acquire)) return {};
  const Key key = slots_[head];
  head_.store((head + 1) % kSlots, std::memory_order_release);
  if (key.code != 0 || key.scan == 0) return std::string(1, static_cast<char>(key.code));
  return std::string{'\0', static_cast<char>(key.scan)};
}

}  // namespace common
