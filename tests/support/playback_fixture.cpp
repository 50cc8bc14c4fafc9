#include "support/playback_fixture.h"

#include "reelstow/steps.h"

namespace testing_support {

std::string le16(std::uint32_t value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
}

std::string le32(std::uint32_t value) { return le16(value & 0xFFFF) + le16(value >> 16); }

std::string wav_file(const WavLayout& w) {
  std::string fmt = le16(w.format) + le16(w.channels) + le32(w.rate) + le32(w.rate * w.channels * w.bits / 8) +
                    le16(w.channels * w.bits / 8) + le16(w.bits) + w.fmt_extension;
  fmt.resize(w.fmt_size, '\0');
  std::string body = w.form.substr(4) + le32(w.fmt_size) + fmt + w.chunks_before_data + "data" +
                     le32(w.data_size.value_or(static_cast<std::uint32_t>(w.samples.size()))) + w.samples;
  return w.riff + le32(static_cast<std::uint32_t>(body.size() + 4)) + w.form.substr(0, 4) + body;
}

std::string table_bytes(void (*fill)(reelstow::ConversionTable&), std::string_view samples) {
  reelstow::ConversionTable LUP{};
  fill(LUP);
  std::string out;
  for (unsigned char sample : samples) out += static_cast<char>(static_cast<unsigned char>(LUP[sample]));
  return out;
}

void example_with_audio_behind_the_pictures(reelstow::State& s, const std::string& samples) {
  s.WAV_GEFUNDEN = 1;
  s.WAV_NAME = "clip.wav";
  s.ANZAHL_METAZEILEN = 5;
  WavLayout wav;
  wav.samples = samples;
  write_file("clip.wav", wav_file(wav));
  reelstow::wav_check(s);
  s.DATEINAME = "film";
  s.ANZAHL_KLA = 10;
  s.ANZAHL_PL_EINTRAEGE = 10;
  s.BILDTYP = "1";
  reelstow::image_creation(s);
  // No pictures are written here, so their end is set by hand: 1200 + 10 * 9500.
  s.BILDSTART = 96200;
  s.VIDEOENDE = 96200;
  reelstow::audio_space_check(s);
}

}  // namespace testing_support
