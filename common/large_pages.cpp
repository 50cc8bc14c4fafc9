#include "common/large_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace common {

void reserve_in_large_pages(std::string& bytes, std::size_t size) {
  bytes.reserve(size);
  // The advice covers the whole pages inside the room. It is only advice: a
  // system without large pages refuses it and the buffer works as before.
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(bytes.data());
  const std::uintptr_t first = (begin + page - 1) / page * page;
  const std::uintptr_t end = (begin + bytes.capacity()) / page * page;
  if (end > first) ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

}  // namespace common
