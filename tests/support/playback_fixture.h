// Test support for single steps: a fresh working folder and a program state
// whose console runs on a scripted front end; WAV files made to measure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/audio_tables.h"
#include "reelstow/state.h"
#include "support/mainroad_fixture.h"
#include "support/temp_folder.h"

namespace testing_support {

/// One step's world: a fresh working folder and the state in English on a scripted console.
struct StepFixture {
  TempFolder folder;
  StepBench bench;
  common::ScriptedFrontEnd& front_end = bench.front_end;
  common::Console& console = bench.console;
  reelstow::State& state = bench.in("en");
};

/// A number as its two or four bytes, low byte first.
std::string le16(std::uint32_t value);
std::string le32(std::uint32_t value);

/// The parts of a WAV file that the WAV check looks at; the defaults give a
/// canonical 44-byte header of 8-bit mono audio at 11700 Hz.
struct WavLayout {
  std::string riff = "RIFF";
  std::string form = "WAVEfmt ";
  std::uint32_t fmt_size = 16;
  std::uint32_t format = 1;
  std::uint32_t channels = 1;
  std::uint32_t rate = 11700;
  std::uint32_t bits = 8;
  std::string fmt_extension;               ///< the fmt chunk's bytes behind its 16 bytes of fields
  std::string chunks_before_data;          ///< whole chunks between fmt and data
  std::optional<std::uint32_t> data_size;  ///< default: the samples' count
  std::string samples = std::string(1000, '\x80');
};

/// The bytes of a WAV file: RIFF header, fmt chunk, other chunks, data chunk.
std::string wav_file(const WavLayout& w);

/// The samples mapped through the conversion table that `fill` makes: the
/// audio track the audio step writes of them.
std::string table_bytes(void (*fill)(reelstow::ConversionTable&), std::string_view samples);

/// The steps of the example image with audio up to the audio space check:
/// clip.wav of these samples checked, the image film.reu created for ten
/// pictures of format 1, the pictures ending at 96,200.
void example_with_audio_behind_the_pictures(reelstow::State& s, const std::string& samples);

}  // namespace testing_support
