// Writing into the open REU image: the 24-bit image addresses and the
// positioned writes of the sections.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reelstow/state.h"

namespace reelstow {

/// The size of the REU image: 16 MiB.
inline constexpr std::int64_t kImageSize = 16'777'216;

/// A 24-bit value as its three bytes, high byte first (S1, S2, S3).
std::string address_bytes(long double value);

/// The plain image's name: DATEINAME + ".reu".
std::string plain_image_name(const State& s);

/// An empty line, then "The file NAME could not be written." (or German).
void print_not_written(State& s, const std::string& name);

/// The image cannot be made or written, or the file `name` cannot be made of
/// it: "The file NAME could not be written.", "Conversion has been
/// canceled.", the image closed and deleted where it still stands at its
/// name, ENDE.
[[noreturn]] void image_failure(State& s, const std::string& name);

/// True when the plain image is the run's own whole image: still open, still
/// the file at its name and 16,777,216 bytes long.
bool image_stands_whole(const State& s);

/// Writes the bytes into the open image at the image address. When the write
/// fails (disk full, for example) the run stops: a message, the image deleted, ENDE.
void write_to_image(State& s, std::int64_t address, std::string_view bytes);

}  // namespace reelstow
