#include "reelstow/sample_conversion.h"

#include "common/number_text.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace reelstow {
namespace {

#if defined(__x86_64__)
#define WITH_AVX2 __attribute__((target("avx2")))

/// The bytes of `one` where the top bit of `by` is set, else those of `zero`.
WITH_AVX2 inline __m256i blend(__m256i zero, __m256i one, __m256i by) { return _mm256_blendv_epi8(zero, one, by); }

/// The table bytes of the samples whose top four bits are `row` to `row` + 3,
/// picked by the samples' bits 4 and 5 (the top bits of `bit4` and `bit5`).
WITH_AVX2 inline __m256i four_rows(const __m256i* rows, int row, __m256i column, __m256i bit4, __m256i bit5) {
  return blend(blend(_mm256_shuffle_epi8(rows[row], column), _mm256_shuffle_epi8(rows[row + 1], column), bit4),
               blend(_mm256_shuffle_epi8(rows[row + 2], column), _mm256_shuffle_epi8(rows[row + 3], column), bit4),
               bit5);
}

/// Converts the samples 32 at a time and gives how many it converted, a
/// multiple of 32. The table is held as 16 rows of 16 bytes, one row per
/// value of a sample's top four bits. A byte shuffle looks the sample's low
/// four bits up in every row at once, and four rounds of blends, by bits 4,
/// 5, 6 and 7 of the sample, keep the byte of the sample's own row.
WITH_AVX2 std::size_t convert_32_at_a_time(const char* bytes, const char* samples, char* out, std::size_t count) {
  __m256i rows[16];
  for (int row = 0; row < 16; ++row)
    rows[row] = _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * row)));
  const __m256i low_bits = _mm256_set1_epi8(0x0F);
  std::size_t done = 0;
  for (; done + 32 <= count; done += 32) {
    const __m256i sample = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(samples + done));
    const __m256i column = _mm256_and_si256(sample, low_bits);
    // A blend goes by the top bit of each byte; shifted left by 3, 2 and 1,
    // each byte holds its own bit 4, 5 or 6 there.
    const __m256i bit4 = _mm256_slli_epi16(sample, 3);
    const __m256i bit5 = _mm256_slli_epi16(sample, 2);
    const __m256i bit6 = _mm256_slli_epi16(sample, 1);
    const __m256i rows_0_to_7 =
        blend(four_rows(rows, 0, column, bit4, bit5), four_rows(rows, 4, column, bit4, bit5), bit6);
    const __m256i rows_8_to_15 =
        blend(four_rows(rows, 8, column, bit4, bit5), four_rows(rows, 12, column, bit4, bit5), bit6);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), blend(rows_0_to_7, rows_8_to_15, sample));
  }
  return done;
}
#endif

}  // namespace

SampleBytes::SampleBytes(const ConversionTable& LUP) {
  for (std::size_t value = 0; value < bytes_.size(); ++value)
    bytes_[value] = static_cast<char>(common::to_byte(LUP[value]));
}

bool SampleBytes::converts_32_at_a_time() {
#if defined(__x86_64__)
  static const bool available = __builtin_cpu_supports("avx2");
  return available;
#else
  return false;
#endif
}

void SampleBytes::convert(const char* samples, char* out, std::size_t count) const {
  std::size_t done = 0;
#if defined(__x86_64__)
  if (converts_32_at_a_time()) done = convert_32_at_a_time(bytes_.data(), samples, out, count);
#endif
  convert_one_by_one(samples + done, out + done, count - done);
}

void SampleBytes::convert_one_by_one(const char* samples, char* out, std::size_t count) const {
  for (std::size_t i = 0; i < count; ++i) out[i] = bytes_[static_cast<unsigned char>(samples[i])];
}

}  // namespace reelstow
