// Room for a buffer of many megabytes that is filled once: the audio track
// is collected in memory before its one write into the image.
#pragma once

#include <cstddef>
#include <string>

namespace common {

/// Reserves room for `size` bytes in `bytes`, its content kept, and asks the
/// system to back that room with large pages where it can. Filling 16 MiB of
/// fresh memory otherwise takes a page fault every 4 KiB, which costs more
/// than the audio conversion that fills it.
void reserve_in_large_pages(std::string& bytes, std::size_t size);

}  // namespace common
