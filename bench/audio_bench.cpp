// The largest audio track that fits behind one small picture, converted for
// SID 6581 in one pass of the audio target step; timed against the floor of
// the same input and output on this machine (reading the WAV file's bytes and
// writing as many bytes into an image file at the track's address), measured
// in the same run. Prints the ratio.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "support/temp_folder.h"
#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/reu_image.h"
#include "reelstow/state.h"
#include "reelstow/steps.h"

namespace {

constexpr std::int32_t kWavStart = 44;
/// Six header records, one playlist entry, the info screen and the chapter area.
constexpr std::int32_t kVideoStart = 1164;
/// One picture of the 320x136 format: 17 rows of 40 cells.
constexpr std::int32_t kPictureBytes = 6460;
constexpr std::int32_t kWavPos = (kVideoStart + kPictureBytes + 255) / 256 * 256;
constexpr auto kTrackLength = static_cast<std::int32_t>(reelstow::kImageSize - kWavPos);
constexpr int kRounds = 5;

void write_files() {
  std::string wav(static_cast<std::size_t>(kWavStart), 'h');
  wav.reserve(wav.size() + static_cast<std::size_t>(kTrackLength));
  for (std::int32_t i = 0; i < kTrackLength; ++i) wav += static_cast<char>((i * 7 + 3) % 256);
  testing_support::write_file("bench.wav", wav);
  const std::string image(static_cast<std::size_t>(reelstow::kImageSize), '\0');
  testing_support::write_file("bench.reu", image);
  testing_support::write_file("floor.reu", image);
}

/// The floor: the WAV file read whole, and the track's length written at its address.
void floor_work() {
  std::string bytes(static_cast<std::size_t>(kWavStart + kTrackLength), '\0');
  const int wav = ::open("bench.wav", O_RDONLY);
  if (wav < 0 || ::read(wav, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) std::exit(1);
  ::close(wav);
  const int image = ::open("floor.reu", O_WRONLY);
  const auto length = static_cast<std::size_t>(kTrackLength);
  if (image < 0 || ::pwrite(image, bytes.data() + kWavStart, length, kWavPos) != static_cast<ssize_t>(length))
    std::exit(1);
  ::close(image);
}

/// Reelstow's state after the header step, with the answer "1" (SID 6581) waiting.
struct AudioPass {
  AudioPass() {
    front_end.type("1");
    s.SPRACHE = "en";
    s.DATEINAME = "bench";
    s.WAV_GEFUNDEN = 1;
    s.WAV_NAME = "bench.wav";
    s.WAVSTART = kWavStart;
    s.WAVBITS = 8;
    s.WAV_LAENGE = kTrackLength;
    s.WAVPOS = kWavPos;
    s.image.emplace("bench.reu");
  }

  common::ScriptedFrontEnd front_end;
  common::Console console{front_end};
  reelstow::State s{console};
};

}  // namespace

int main() {
  bench::SideTimes times;
  {
    testing_support::TempFolder folder;
    write_files();
    std::unique_ptr<AudioPass> pass;
    times = bench::best_of_rounds(kRounds, {[] {}, floor_work},
                                  {[&pass] { pass = std::make_unique<AudioPass>(); },
                                   [&pass] { reelstow::audio_target_and_variants(pass->s); }});
  }
  std::printf("%s, one pass over %.1f MiB of samples\n", bench::ratio_text("conversion", times, 2).c_str(),
              static_cast<double>(kTrackLength) / 1048576.0);
  return 0;
}
