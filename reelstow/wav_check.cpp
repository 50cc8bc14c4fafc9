// The WAV check: finds the data chunk in the first 50,000 bytes of the WAV
// file by walking its chunk list (by a plain byte search where the walk does
// not reach it), takes the first sample's position and the data length from
// there, and accepts only uncompressed 8-bit mono audio at 11700 Hz. The
// first failing test prints its reason and stops the run.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/binary_file.h"
#include "common/errors.h"
#include "common/number_text.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

constexpr std::size_t kWaveBytes = 50000;
// A data tag in the last bytes of WAVE has part or all of its size field
// behind them; those (at most four) bytes are read with WAVE and taken from
// there.
constexpr std::size_t kSizeFieldOverhang = 4;
// The chunk list starts behind "RIFF", the RIFF size and the form type.
constexpr std::size_t kFirstChunkOffset = 12;
// Format tags of uncompressed samples: PCM, and WAVE_FORMAT_EXTENSIBLE,
// whose sub-format says what its samples are.
constexpr float kFormatPcm = 1;
constexpr float kFormatExtensible = 0xFFFE;
// The sub-format of WAVE_FORMAT_EXTENSIBLE that holds PCM samples.
constexpr std::string_view kPcmSubFormat{"\x01\x00\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 16};
// Its 1-based position: behind the fmt chunk's 16 bytes of fields, the
// extension size, the valid bits and the channel mask.
constexpr std::size_t kSubFormatPosition = 45;

/// A reason line of the check, in both languages.
struct Message {
  std::string_view german;
  std::string_view english;
};

constexpr Message FEHLER_WAVESTANDARD{"Fehler: wav-Datei entspricht nicht dem Wave-Standard!",
                                      "Error: wav file does not comply the wave standard and cannot be processed!"};
constexpr Message FEHLER_DATAFELD{"Fehler: data-Feld nicht gefunden in der wav-Datei!",
                                  "Error: data field not found in the wav file!"};
constexpr Message FEHLER_KOMPRIMIERT{"Fehler: wav-Datei ist komprimiert und kann daher nicht verarbeitet werden!",
                                     "Error: wav file is compressed and therefore cannot be processed!"};
constexpr Message FEHLER_MONO{"Vandorelix unterstuetzt nur Mono-Sound!", "Vandorelix supports mono sound only!"};
constexpr Message FEHLER_BITS{"Es werden nur Wavedateien mit 8 Bits/Sample unterstuetzt!",
                              "Only wav files with 8 bits/sample are supported!"};
constexpr Message FEHLER_SAMPLERATE{"Die wav-Datei muss eine Samplerate von 11700 Hz haben!",
                                    "The wav file must have a sample rate of 11700 Hz!"};
constexpr Message FEHLER_LESEN{"Fehler: wav-Datei kann nicht gelesen werden!", "Error: wav file cannot be read!"};

/// The byte at 1-based `position` of the bytes read.
std::uint32_t byte_at(std::string_view bytes, std::size_t position) {
  return static_cast<unsigned char>(bytes[position - 1]);
}

/// The little-endian 16-bit number at 1-based `position`.
float word_at(std::string_view bytes, std::size_t position) {
  return static_cast<float>(byte_at(bytes, position) + 256 * byte_at(bytes, position + 1));
}

/// The little-endian 32-bit number at 1-based `position`.
std::uint32_t unsigned_long_at(std::string_view bytes, std::size_t position) {
  return byte_at(bytes, position) + (byte_at(bytes, position + 1) << 8) + (byte_at(bytes, position + 2) << 16) +
         (byte_at(bytes, position + 3) << 24);
}

/// The little-endian 32-bit number at 1-based `position`, signed: a value of
/// 2^31 or more wraps to a negative one (FF FF FF FF gives -1).
std::int32_t long_at(std::string_view bytes, std::size_t position) {
  return static_cast<std::int32_t>(unsigned_long_at(bytes, position));
}

/// WAV_FEHLERHAFT: the faulty-file line, its text and the name as two items
/// of one line, then on to ENDE. An image that is open by then holds no
/// complete audio track, so it goes.
[[noreturn]] void wav_fehlerhaft(State& s) {
  s.console.line_end();
  s.console.print_items_line({s.say("Fehlerhafte Datei: ", "faulty file: "), s.WAV_NAME});
  if (s.image) close_and_delete_image(s);
  throw EndRun{};
}

/// Prints the reason line (after an empty line where asked) and stops.
[[noreturn]] void fail(State& s, const Message& reason, bool empty_line_first) {
  if (empty_line_first) s.console.line_end();
  s.console.print_line(s.say(reason.german, reason.english));
  wav_fehlerhaft(s);
}

/// Reads WAVE plus the size-field overhang; gives the file's length, or -1
/// when the file is gone, is no file, or cannot be opened or read. The check
/// reports that itself, so the error dialog stays out of it.
std::int64_t read_wav_head(State& s, std::string& head) {
  const common::CaughtErrors failures;
  common::BinaryFile wav = open_wav(s);
  head = wav.read_run(0, kWaveBytes + kSizeFieldOverhang);
  const std::int64_t length = wav.length();
  wav.close();
  return failures.any() ? -1 : length;
}

/// The 0-based offset of the data chunk's id, found by walking the chunk
/// list: each chunk is a four-byte id, a four-byte little-endian size and
/// its contents, padded to an even length. None where the walk leaves the
/// first `searched` bytes before it, or finds the first "data" (at
/// `first_data`) at an odd chunk's pad byte: that chunk was written without
/// its pad byte, and the "data" is the data chunk's id.
std::optional<std::size_t> walked_data_tag(std::string_view head, std::size_t searched, std::size_t first_data) {
  std::uint64_t offset = kFirstChunkOffset;
  while (offset + 4 <= searched) {
    if (head.substr(offset, 4) == "data") return offset;
    const std::uint64_t size = unsigned_long_at(head, offset + 5);
    const std::uint64_t contents_end = offset + 8 + size;
    if (size % 2 == 1 && contents_end == first_data) return std::nullopt;
    offset = contents_end + size % 2;
  }
  return std::nullopt;
}

/// The 1-based position of the data tag, whose four bytes lie within both
/// the file and WAVE: the data chunk's id where the chunk list leads to it,
/// otherwise the first "data" in those bytes, whichever chunk holds them.
std::optional<std::size_t> data_tag_position(const State& s, std::string_view head) {
  const auto searched = static_cast<std::size_t>(std::min(s.DATEILAENGE, static_cast<float>(kWaveBytes)));
  const std::size_t first_data = head.substr(0, searched).find("data");
  if (first_data == std::string_view::npos) return std::nullopt;
  return walked_data_tag(head, searched, first_data).value_or(first_data) + 1;
}

/// True for the format tag of uncompressed samples: PCM, or
/// WAVE_FORMAT_EXTENSIBLE whose sub-format is PCM.
bool holds_pcm_samples(std::string_view wave) {
  const float format = word_at(wave, 21);
  return format == kFormatPcm ||
         (format == kFormatExtensible && wave.substr(kSubFormatPosition - 1, kPcmSubFormat.size()) == kPcmSubFormat);
}

/// The header's tests in the order they run (RIFF, form type and fmt tag,
/// fmt size, format tag, channels, sample rate, bits per sample): the first
/// one that fails, or none. The fmt size is tested only for the canonical
/// 44-byte header; the format tag wherever the samples start.
const Message* failed_header_test(State& s) {
  const std::string_view wave = s.WAVE;
  s.WAVKANAELE = word_at(wave, 23);
  s.WAVSAMPLERATE = static_cast<float>(long_at(wave, 25));
  s.WAVBITS = word_at(wave, 35);
  if (wave.substr(0, 4) != "RIFF") return &FEHLER_WAVESTANDARD;
  if (wave.substr(8, 8) != "WAVEfmt ") return &FEHLER_WAVESTANDARD;
  if (s.WAV_NICHTSTANDARD != 1 && byte_at(wave, 17) != 16) return &FEHLER_WAVESTANDARD;
  if (!holds_pcm_samples(wave)) return &FEHLER_KOMPRIMIERT;
  if (s.WAVKANAELE > 1) return &FEHLER_MONO;
  if (s.WAVSAMPLERATE != s.SAMPLERATE_2) return &FEHLER_SAMPLERATE;
  if (s.WAVBITS != 8) return &FEHLER_BITS;
  return nullptr;
}

/// The samples from WAVSTART to the end of the file. A size field of 2^31 or
/// more (FF FF FF FF, as a recorder writing to a pipe leaves it) stands for
/// a data chunk whose length was not known when the header was written. The
/// data tag lies within the file, so the highest size byte, which made the
/// field that large, does too: the count is never negative.
std::int32_t length_to_the_end(std::int64_t file_length, std::size_t wavstart) {
  const std::int64_t samples = file_length - static_cast<std::int64_t>(wavstart);
  return static_cast<std::int32_t>(std::min<std::int64_t>(samples, INT32_MAX));
}

/// WAV_LAENGE rounded up to a multiple of 256.
float rounded_to_256(std::int32_t length) {
  const auto whole = static_cast<std::int64_t>(common::floor_of(static_cast<long double>(length) / 256)) * 256;
  return static_cast<float>(whole == length ? whole : whole + 256);
}

}  // namespace

common::BinaryFile open_wav(const State& s) { return common::BinaryFile::for_reading(s.WAV_NAME); }

void wav_unreadable(State& s) { fail(s, FEHLER_LESEN, true); }

void wav_check(State& s) {
  s.ANZAHL_METAZEILEN += 1;
  s.SAMPLERATE_2 = 11700;
  std::string head;
  const std::int64_t file_length = read_wav_head(s, head);
  if (file_length < 0) wav_unreadable(s);
  s.DATEILAENGE = static_cast<float>(file_length);
  s.WAVE = head.substr(0, kWaveBytes);
  const std::optional<std::size_t> hit = data_tag_position(s, head);
  if (!hit) fail(s, FEHLER_DATAFELD, false);
  s.WAVSTART = static_cast<float>(*hit + 7);
  if (s.WAVSTART != 44) s.WAV_NICHTSTANDARD = 1;
  s.WAV_LAENGE = long_at(head, *hit + 4);
  if (s.WAV_LAENGE < 0) s.WAV_LAENGE = length_to_the_end(file_length, *hit + 7);
  if (const Message* reason = failed_header_test(s)) fail(s, *reason, true);
  s.WAV_LAENGE_AUFGERUNDET = rounded_to_256(s.WAV_LAENGE);
}

}  // namespace reelstow
