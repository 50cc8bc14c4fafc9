// Makes a sample video folder for Reelstow: 48 Koala pictures of a ball
// bouncing over a striped floor, and a WAV file (8-bit mono, 11700 Hz) of a
// short tune. Everything is computed here.
//
// Usage: make_sample_folder FOLDER
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

constexpr int kFrames = 48;
constexpr int kWidth = 160;  // multicolour pixels
constexpr int kHeight = 200;
constexpr int kSampleRate = 11700;

// Colour sources of a multicolour pixel: background, screen high nibble,
// screen low nibble, colour memory.
enum Source : std::uint8_t { kBackground = 0, kScreenHigh = 1, kScreenLow = 2, kColourMemory = 3 };

Source pixel(int frame, int x, int y) {
  const double phase = 2.0 * M_PI * frame / kFrames;
  const int ball_x = static_cast<int>(80 + 60 * std::sin(phase));
  const int ball_y = static_cast<int>(150 - 110 * std::fabs(std::sin(phase * 2)));
  const int dx = (x - ball_x) * 2;  // multicolour pixels are twice as wide as high
  const int dy = y - ball_y;
  if (dx * dx + dy * dy < 18 * 18) return kColourMemory;
  if (y >= 170) return ((x + frame * 2) / 8) % 2 == 0 ? kScreenHigh : kScreenLow;
  return kBackground;
}

std::string koala_picture(int frame) {
  std::string bytes(10003, '\0');
  bytes[1] = 0x60;  // load address $6000
  for (int cell = 0; cell < 1000; ++cell) {
    const int cell_x = cell % 40;
    const int cell_y = cell / 40;
    for (int line = 0; line < 8; ++line) {
      int byte = 0;
      for (int px = 0; px < 4; ++px) byte = (byte << 2) | pixel(frame, cell_x * 4 + px, cell_y * 8 + line);
      bytes[2 + cell * 8 + line] = static_cast<char>(byte);
    }
    bytes[8002 + cell] = static_cast<char>(0x5B);  // floor stripes: green and dark grey
    bytes[9002 + cell] = static_cast<char>(7);     // the ball: yellow
  }
  bytes[10002] = 6;  // sky: blue
  return bytes;
}

void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

std::string wav_file() {
  constexpr std::array<double, 8> kTune = {262, 330, 392, 523, 392, 330, 262, 196};
  std::string samples;
  for (double frequency : kTune) {
    for (int i = 0; i < kSampleRate / 2; ++i) {
      const double fade = 1.0 - static_cast<double>(i) / kSampleRate;
      samples += static_cast<char>(128 + std::lround(90 * fade * std::sin(2 * M_PI * frequency * i / kSampleRate)));
    }
  }
  std::string out = "RIFF";
  put32(out, static_cast<std::uint32_t>(36 + samples.size()));
  out += "WAVEfmt ";
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, kSampleRate);
  put32(out, kSampleRate);  // bytes per second
  put16(out, 1);            // block align
  put16(out, 8);            // bits per sample
  out += "data";
  put32(out, static_cast<std::uint32_t>(samples.size()));
  return out + samples;
}

void write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::filesystem::create_directories(folder);
  for (int frame = 0; frame < kFrames; ++frame) {
    char name[32];
    std::snprintf(name, sizeof name, "ball_%02d.kla", frame);
    write(folder / name, koala_picture(frame));
  }
  write(folder / "tune.wav", wav_file());
  std::printf("sample folder %s: %d Koala pictures and tune.wav\n", folder.c_str(), kFrames);
  return 0;
}
