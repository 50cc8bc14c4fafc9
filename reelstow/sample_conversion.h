// Mapping the samples of the WAV data through the audio conversion table:
// the inner loop of every audio pass, one lookup per sample of the track.
#pragma once

#include <array>
#include <cstddef>

#include "reelstow/audio_tables.h"

namespace reelstow {

/// The output bytes of the 256 sample values, taken from LUP once per pass
/// (the tables hold whole bytes only).
class SampleBytes {
 public:
  explicit SampleBytes(const ConversionTable& LUP);
  /// Maps `count` samples into `out`: 32 at a time where the processor can
  /// (AVX2), the rest one by one.
  void convert(const char* samples, char* out, std::size_t count) const;
  /// Maps `count` samples into `out` one by one.
  void convert_one_by_one(const char* samples, char* out, std::size_t count) const;
  /// Whether convert() takes 32 samples at a time on this processor.
  static bool converts_32_at_a_time();
  /// The output byte of one sample value.
  char operator[](unsigned char value) const { return bytes_[value]; }

 private:
  std::array<char, 256> bytes_{};
};

}  // namespace reelstow
