#include "reelstow/sample_conversion.h"

#include "common/number_text.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace reelstow {
namespace {

#if defined(__x86_64__)
/// Converts the samples 32 at a time and gives how many it converted, a
/// multiple of 32. The table is held as 16 rows of 16 bytes, one row per
/// value of a sample's top four bits. A byte shuffle looks the sample's low
/// four bits up in every row at once, and four rounds of blends, by bits 4,
/// 5, 6 and 7 of the sample, keep the byte of the sample's own row.
__attribute__((target("avx2"))) std::size_t convert_32_at_a_time(const char* bytes, const char* samples, char* out,
                                                                  std::size_t count) {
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
    __m256i pairs[8];
    for (int pair = 0; pair < 8; ++pair)
      pairs[pair] = _mm256_blendv_epi8(_mm256_shuffle_epi8(rows[2 * pair], column),
                                       _mm256_shuffle_epi8(rows[2 * pair + 1], column), bit4);
    __m256i quads[4];
    for (int quad = 0; quad < 4; ++quad) quads[quad] = _mm256_blendv_epi8(pairs[2 * quad], pairs[2 * quad + 1], bit5);
    const __m256i low_half = _mm256_blendv_epi8(quads[0], quads[1], bit6);
    const __m256i high_half = _mm256_blendv_epi8(quads[2], quads[3], bit6);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + done), _mm256_blendv_epi8(low_half, high_half, sample));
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
