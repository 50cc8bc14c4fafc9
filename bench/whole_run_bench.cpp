// Whole runs of the built Reelstow as a user starts them: in a pseudo-terminal
// of 80 x 25, through a link to the program in the video's folder, with every
// answer typed ahead, at most 15 keys at a time (the key queue holds 15), for
// the two heaviest jobs: 1764 pictures of format 1 without audio, and three
// pictures with a WAV file of 16 million samples made for all three audio
// targets. Each job is timed against a floor program (this benchmark started
// again with "floor N") that lists the same folder, reads the same pictures
// and the WAV file once and writes N image files of 16 MiB on the same disk,
// in alternating rounds of the same run. Prints the ratio of the medians and
// the peak memory of Reelstow's runs.
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"
#include "support/terminal_fixture.h"

namespace {

using std::chrono::steady_clock;

constexpr std::size_t kImageSize = 16'777'216;
constexpr int kPairs = 15;
/// A run that takes longer has lost a key or hangs.
constexpr std::chrono::seconds kLongestRun{120};
/// What a user can type ahead: the key queue holds 15 keys.
constexpr std::size_t kMostKeysAhead = 15;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "whole_run_bench: %s\n", what.c_str());
  std::exit(1);
}

bool ends_with(std::string_view name, std::string_view end) {
  return name.size() >= end.size() && name.substr(name.size() - end.size()) == end;
}

// ---------------------------------------------------------------- the floor

int open_or_fail(const std::string& name, int flags) {
  const int fd = ::open(name.c_str(), flags, 0644);
  if (fd < 0) fail("the floor cannot open " + name);
  return fd;
}

/// Reads the file into the buffer, as far as it goes, in one read.
void read_into(const std::string& name, std::string& buffer) {
  const int fd = open_or_fail(name, O_RDONLY);
  if (::read(fd, buffer.data(), buffer.size()) < 0) fail("the floor cannot read " + name);
  ::close(fd);
}

/// The floor of a run: the same reads and writes in their plainest form. The
/// folder listed, every picture read whole (one read into one buffer), the
/// WAV file read whole into an image of 16 MiB, and that image written as
/// `images` files, each with one write.
int floor_program(int images) {
  std::string picture(10003, '\0');
  std::string image(kImageSize, '\0');
  DIR* folder = ::opendir(".");
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (ends_with(name, ".kla")) read_into(name, picture);
    if (ends_with(name, ".wav")) read_into(name, image);
  }
  ::closedir(folder);
  for (int i = 1; i <= images; ++i) {
    const int output = open_or_fail("floor_" + std::to_string(i) + ".reu", O_WRONLY | O_CREAT | O_TRUNC);
    if (::write(output, image.data(), image.size()) != static_cast<ssize_t>(image.size())) fail("the floor cannot write");
    ::close(output);
  }
  return 0;
}

// ---------------------------------------------------------------- the runs

/// Waits for the child; false unless it ended with status 0. `peak_kib` gets its peak memory.
bool reap(pid_t child, long& peak_kib) {
  int status = 0;
  rusage usage{};
  if (::wait4(child, &status, 0, &usage) != child) return false;
  peak_kib = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// Runs this benchmark again as the floor program for `images` image files.
void run_floor(const char* self, int images) {
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string count = std::to_string(images);
    ::execl(self, self, "floor", count.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  long peak_kib = 0;
  if (child < 0 || !reap(child, peak_kib)) fail("the floor program failed");
}

/// Keys a user types once the window shows a text: at the start (an empty
/// text) as soon as the program has taken the terminal over.
struct TypedAhead {
  std::string shown;
  std::string keys;
};

/// The window as text, rows joined by line ends.
std::string screen_text(const testing_support::EmulatedTerminal& terminal) {
  std::string text;
  for (int row = 1; row <= 25; ++row) text += terminal.row_text(row, 80) + '\n';
  return text;
}

bool shows(const testing_support::EmulatedTerminal& terminal, const std::string& text) {
  if (text.empty()) return terminal.properties().alternate_screen;
  return screen_text(terminal).find(text) != std::string::npos;
}

/// Reads what the program draws as soon as it comes and types each group of
/// keys the moment the window shows its text, so the run never waits for the
/// benchmark. Gives how many groups were typed.
std::size_t type_ahead(int master, const std::vector<TypedAhead>& answers) {
  testing_support::EmulatedTerminal terminal;
  std::size_t typed = 0;
  const auto deadline = steady_clock::now() + kLongestRun;
  char buffer[65536];
  while (steady_clock::now() < deadline) {
    pollfd readable{master, POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - steady_clock::now());
    if (::poll(&readable, 1, static_cast<int>(left.count()) + 1) == 0) break;
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return typed;  // the program has ended and closed the terminal
    terminal.write(std::string_view(buffer, static_cast<std::size_t>(got)));
    while (typed < answers.size() && shows(terminal, answers[typed].shown)) {
      const std::string& keys = answers[typed].keys;
      if (keys.size() > kMostKeysAhead || ::write(master, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
        fail("cannot type " + keys);
      ++typed;
    }
  }
  return typed;
}

/// Runs ./reelstow in a fresh pseudo-terminal with the answers typed ahead,
/// until it ends. Gives its peak memory in KiB.
long run_reelstow(const std::vector<TypedAhead>& answers) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = ::forkpty(&master, nullptr, nullptr, &size);
  if (child == 0) {
    ::setenv("TERM", "xterm-256color", 1);
    ::setenv("COLORTERM", "truecolor", 1);
    ::execl("./reelstow", "./reelstow", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  if (child < 0) fail("forkpty failed");
  const std::size_t typed = type_ahead(master, answers);
  if (typed < answers.size()) ::kill(child, SIGKILL);
  ::close(master);
  long peak_kib = 0;
  if (!reap(child, peak_kib) || typed < answers.size()) fail("reelstow did not take every answer and end");
  return peak_kib;
}

// ---------------------------------------------------------------- the jobs

/// One job: the folder's files, the answers and the files the run leaves.
struct Job {
  const char* name;
  double target;
  void (*make_files)();
  std::vector<TypedAhead> answers;
  std::vector<std::string> images;
};

void pictures(int count) {
  for (int p = 0; p < count; ++p)
    testing_support::write_file("p" + std::to_string(10000 + p) + ".kla", testing_support::koala_picture(p));
}

void many_pictures() { pictures(1764); }

void pictures_and_long_wav() {
  pictures(3);
  testing_support::WavLayout wav;
  wav.samples.resize(16'000'000);
  for (std::size_t i = 0; i < wav.samples.size(); ++i) wav.samples[i] = static_cast<char>((i * 7 + i / 977) % 256);
  testing_support::write_file("track.wav", testing_support::wav_file(wav));
}

const char* const kInfoScreenQuestion = "Do you want an info screen to be displayed before the video starts (y/n) ?";

/// The answers: English, the name "bench", format 1, speed 3, the video
/// restarting at its end (with audio: the audio restarting with it and the
/// track restarting at its end), border colour 0; then no info screen, no
/// chapters, (the audio target) and the key for the end.
const Job kJobs[] = {
    {"1764 pictures, format 1, no WAV", 1.5, many_pictures,
     {{"", "ebench\r13\r10\r"}, {kInfoScreenQuestion, "nnx"}}, {"bench.reu"}},
    {"3 pictures and 16 million samples, audio target 5", 2, pictures_and_long_wav,
     {{"", "ebench\r13\r1110\r"}, {kInfoScreenQuestion, "nn5x"}},
     {"bench_6581.reu", "bench_8580.reu", "bench_FPGA_UA.reu"}},
};

bool is_image(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == static_cast<off_t>(kImageSize);
}

/// Removes what the last run of either side left, so both start alike.
void remove_outputs() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(".", ignored))
    if (entry.path().extension() == ".reu") std::filesystem::remove(entry.path(), ignored);
}

void run_job(const char* self, const Job& job) {
  testing_support::TempFolder folder;
  job.make_files();
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  const int images = static_cast<int>(job.images.size());
  long peak_kib = 0;
  const bench::SideTimes times = bench::median_of_rounds(
      kPairs, {remove_outputs, [self, images] { run_floor(self, images); }},
      {remove_outputs, [&] {
         peak_kib = std::max(peak_kib, run_reelstow(job.answers));
         for (const std::string& image : job.images)
           if (!is_image(image)) fail(std::string(job.name) + ": no image " + image);
       }});
  std::printf("%s: %s, medians of %d pairs, peak memory %.1f MiB (target at most 48)\n", job.name,
              bench::ratio_text("whole run", times, job.target).c_str(), kPairs,
              static_cast<double>(peak_kib) / 1024.0);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "floor") == 0) return floor_program(std::atoi(argv[2]));
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  for (const Job& job : kJobs) run_job(self.c_str(), job);
  return 0;
}
