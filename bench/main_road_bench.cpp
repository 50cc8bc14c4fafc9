// The largest image of the main road: 1764 pictures of format 1 into the
// 16 MiB image, then the frame index; timed against the floor of the same
// input and output on this machine (reading the same picture files and
// writing a 16 MiB file), measured in the same run. Prints the ratio and the
// peak memory.
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "support/temp_folder.h"
#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/state.h"
#include "reelstow/steps.h"

namespace {

constexpr int kPictures = 1764;
constexpr std::size_t kKoalaSize = 10003;
constexpr std::size_t kImageSize = 16'777'216;
constexpr int kRounds = 15;

std::string picture_name(int number) { return "p" + std::to_string(10000 + number) + ".kla"; }

void write_pictures() {
  std::string picture(kKoalaSize, '\0');
  for (std::size_t i = 0; i < kKoalaSize; ++i) picture[i] = static_cast<char>(i * 7 % 256);
  for (int p = 0; p < kPictures; ++p) testing_support::write_file(picture_name(p), picture);
}

/// The floor: every picture file read once, and a 16 MiB file written.
void floor_work() {
  std::string buffer(kKoalaSize, '\0');
  for (int p = 0; p < kPictures; ++p) {
    const int fd = ::open(picture_name(p).c_str(), O_RDONLY);
    if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) < 0) std::exit(1);
    ::close(fd);
  }
  char* image = static_cast<char*>(std::calloc(kImageSize, 1));
  const int fd = ::open("floor.reu", O_WRONLY | O_CREAT, 0644);
  if (image == nullptr || fd < 0 || ::write(fd, image, kImageSize) != static_cast<ssize_t>(kImageSize)) std::exit(1);
  ::close(fd);
  std::free(image);
}

/// Reelstow's work: image creation, picture transfer and frame index.
void image_work() {
  common::ScriptedFrontEnd front_end;
  common::Console console(front_end);
  auto state = std::make_unique<reelstow::State>(console);
  reelstow::State& s = *state;
  s.SPRACHE = "en";
  s.DATEINAME = "bench";
  s.ANZAHL_METAZEILEN = 5;
  s.ANZAHL_KLA = kPictures;
  s.ANZAHL_PL_EINTRAEGE = kPictures;
  for (int p = 0; p < kPictures; ++p) {
    s.KLA_NAME[static_cast<std::size_t>(p + 1)] = picture_name(p);
    s.PLAYLIST[static_cast<std::size_t>(p + 1)] = static_cast<float>(p);
  }
  s.BILDTYP = "1";
  s.BILDBYTES = 9500;
  reelstow::image_creation(s);
  reelstow::picture_transfer(s);
  reelstow::frame_index(s);
  s.image.reset();
}

}  // namespace

int main() {
  bench::SideTimes times;
  {
    testing_support::TempFolder folder;
    write_pictures();
    // Each side starts on a fresh output file: the old one is removed first,
    // untimed, as the output name step does before the image is made.
    times = bench::best_of_rounds(kRounds, {[] { ::unlink("floor.reu"); }, floor_work},
                                  {[] { ::unlink("bench.reu"); }, image_work});
  }
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("%s, peak memory %.1f MiB (target at most 48)\n", bench::ratio_text("image", times, 1.5).c_str(),
              static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}
