// The audio target, the audio conversion and the variant files: maps every
// sample of the WAV data through the target's table into the audio track at
// WAVPOS, marks the target in the AUDIO record and on the info screen, and
// for several targets copies the plain image after each pass into the
// target's variant file; then the completion names every finished file.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/binary_file.h"
#include "common/errors.h"
#include "common/file_operations.h"
#include "common/large_pages.h"
#include "common/number_text.h"
#include "reelstow/audio_tables.h"
#include "reelstow/dialogue.h"
#include "reelstow/reu_image.h"
#include "reelstow/sample_conversion.h"
#include "reelstow/screen_codes.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

/// What one audio pass writes for its target.
struct AudioTarget {
  std::string_view key;
  std::string_view name;
  void (*fill_table)(ConversionTable&);
  std::string_view suffix;
  std::string_view german_label;
  std::string_view english_label;
};

constexpr std::array<AudioTarget, 3> kTargets{{
    {"1", "SID 6581", TABELLE_6581, "_6581", "   Ton fuer: SID 6581", "  audio for: SID 6581"},
    {"2", "SID 8580", TABELLE_8580, "_8580", "   Ton fuer: SID 8580", "  audio for: SID 8580"},
    {"3", "FPGASID / Ultimate Audio", TABELLE_LINEAR, "_FPGA_UA", " Ton fuer: FPGASID/UA", "audio for: FPGASID/UA"},
}};

constexpr std::int32_t kBlockSamples = 10000;
/// The audio target label stands in columns 19 to 39 of the info screen's length row.
constexpr std::int32_t kLabelOffset = 178;
constexpr std::int64_t kAudioRecordTargetByte = 87;

const AudioTarget& target_of(std::string_view key) {
  return *std::find_if(kTargets.begin(), kTargets.end(),
                       [key](const AudioTarget& target) { return target.key == key; });
}

void audio_target_menu(State& s) {
  s.console.line_end();
  s.console.print_line(s.say("In welches Format soll die Tonspur konvertiert werden ?",
                             "To which format do you want to convert the audio track ?"));
  s.FUER = s.say("fuer", "for");
  s.ERZ = s.say("erzeugt", "creates");
  s.DAT = s.say("Dateien", "files");
  s.UND = s.say("und", "and");
  s.console.print_items_line({"  1... Mahoney ", s.FUER, " SID 6581"});
  s.console.print_items_line({"  2... Mahoney ", s.FUER, " SID 8580"});
  s.console.print_items_line({"  3... Linear  ", s.FUER, " FPGASID / Ultimate Audio (UA)"});
  s.console.line_end();
  s.console.print_items_line({"  4... Mahoney ", s.FUER, " SID 6581+8580 (" + s.ERZ + " 2 " + s.DAT + ")"});
  s.console.print_items_line({"  5... Mahoney ", s.FUER, " SID 6581+8580 ", s.UND, " Linear ", s.FUER,
                  " FPGASID/UA (" + s.ERZ + " 3 " + s.DAT + ")"});
  s.SID = one_key_question(s, {"1", "2", "3", "4", "5"});
  if (s.SID == "4") s.MEHREREDATEIEN = 2;
  if (s.SID == "5") s.MEHREREDATEIEN = 3;
}

/// The progress line: the count with its sign position at column 28 of row `ZEILE`.
void progress_line(State& s, std::int32_t count) {
  s.console.place_cursor(static_cast<int>(common::round_whole(s.ZEILE)), 28);
  s.console.print_number_item(static_cast<std::int64_t>(count));
  s.console.print_item(s.say("Bytes konvertiert", "bytes converted"));
  s.console.line_end();
}

/// How many of the block's samples I = 1 to 10000 pass BLOCK + I + WAVSTART <= the
/// file's length: the test rises with I, so they are the first ones.
std::size_t samples_in_file(const State& s, long double wav_file_length) {
  const long double last = common::floor_of(wav_file_length - s.BLOCK - s.WAVSTART);
  return static_cast<std::size_t>(std::clamp<long double>(last, 0, kBlockSamples));
}

/// Maps the block at BLOCK through LUP. A block that the data does not fill
/// is the last one: its samples behind the end of the file are silence (128).
/// Only the block's own 10,000 bytes are read into WAVE: the conversion never
/// looks at the bytes behind them.
void convert_block(State& s, common::BinaryFile& wav, long double wav_file_length, const SampleBytes& bytes) {
  s.WAVE.resize(kBlockSamples);
  wav.read_run_into(static_cast<std::int64_t>(s.WAVSTART) + s.BLOCK, s.WAVE);
  const bool full_block =
      static_cast<long double>(s.BLOCK) + kBlockSamples <= static_cast<long double>(s.WAV_LAENGE) + s.WAVSTART;
  const std::size_t in_file = full_block ? kBlockSamples : samples_in_file(s, wav_file_length);
  s.NEWWAVEPART.resize(kBlockSamples);
  char* const part = s.NEWWAVEPART.data();
  bytes.convert(s.WAVE.data(), part, in_file);
  std::fill(part + in_file, part + kBlockSamples, bytes[128]);
  // The counters end as the sample loop leaves them.
  s.I = kBlockSamples + 1;
  s.SAMPLE = in_file < kBlockSamples ? 128 : static_cast<unsigned char>(s.WAVE[kBlockSamples - 1]);
  s.NEWWAVE += s.NEWWAVEPART;
}

/// Converts every block of the track into NEWWAVE; false when the WAV file
/// cannot be opened or read, which it reports itself.
bool convert_blocks(State& s, const SampleBytes& bytes) {
  const common::CaughtErrors unreadable;
  common::BinaryFile wav = open_wav(s);
  const auto wav_file_length = static_cast<long double>(wav.length());
  if (unreadable.any()) return false;
  // The track's storage stays from pass to pass: each pass fills it anew.
  s.NEWWAVE.clear();
  const float last_block = common::floor_of(static_cast<float>(s.WAV_LAENGE) / kBlockSamples);
  if (last_block >= 0)
    common::reserve_in_large_pages(s.NEWWAVE, static_cast<std::size_t>(last_block + 1) * kBlockSamples);
  for (s.J = 0; s.J <= last_block; s.J += 1) {
    s.BLOCK = kBlockSamples * static_cast<std::int32_t>(s.J);
    progress_line(s, s.BLOCK);
    convert_block(s, wav, wav_file_length, bytes);
    if (unreadable.any()) return false;
  }
  wav.close();
  return true;
}

/// A WAV file that went or became unreadable since the WAV check stops the
/// run: a track of silence would pass for the sound.
void convert_audio_track(State& s) {
  const SampleBytes bytes(s.LUP);
  if (!convert_blocks(s, bytes)) wav_unreadable(s);
  progress_line(s, s.WAV_LAENGE);
  s.NEWWAVE.resize(static_cast<std::size_t>(std::max<std::int32_t>(s.WAV_LAENGE, 0)));
  write_to_image(s, s.WAVPOS, s.NEWWAVE);
}

void mark_target(State& s, const AudioTarget& target) {
  s.SIDTYP = static_cast<float>(common::text_number(s.SID));
  s.TONFORMAT = (s.SID == "1" || s.SID == "2") ? 1.0f : 3.0f;
  const float byte = 32 * s.VERHALTEN_AUDIO_SAMPLEENDE + 16 * s.VERHALTEN_AUDIO_VIDEONEUSTART + 4 * s.SIDTYP + s.TONFORMAT;
  s.META = std::string(1, static_cast<char>(common::to_byte(byte)));
  write_to_image(s, kAudioRecordTargetByte, s.META);
  if (s.INFOSCREEN_VORH == 1) {
    s.SID_INFO = s.say(target.german_label, target.english_label);
    s.SID_SCR = ASCII2SCREENCODE(s.SID_INFO);
    write_to_image(s, s.INFOSCREENSTART + kLabelOffset, s.SID_SCR);
  }
}

void audio_pass(State& s) {
  if (s.MEHREREDATEIEN > 0) {
    const std::string count = common::number_text(s.AKTUELLEDATEI);
    s.SID = count.substr(count.size() - 1);
  }
  const AudioTarget& target = target_of(s.SID);
  s.DATEISUFFIX = target.suffix;
  target.fill_table(s.LUP);
  s.console.line_end();
  s.console.print_line(s.say("konvertiere Tonspur ...", "converting Audiotrack ..."));
  s.ZEILE = static_cast<float>(s.console.cursor_row() - 1);
  convert_audio_track(s);
  mark_target(s, target);
}

void completion_message(State& s) {
  s.console.line_end();
  s.console.print_items_line({s.say("Die Datei ", "The file "), s.DATEINAME, s.DATEISUFFIX,
                  s.say(".reu kann nun mit", ".reu can now be played")});
  s.console.print_line(s.say("mit Vandorelix v06 oder hoeher abgespielt werden.", "by Vandorelix v06 or above."));
}

std::string variant_name(const State& s) { return s.DATEINAME + s.DATEISUFFIX + ".reu"; }

/// After the last pass the plain image itself becomes the variant file, as
/// a second name of the run's image, since the plain name is deleted next.
/// False when the file system gives no second name, or when the name taken
/// is not the run's image (another file was put at the plain name since
/// the check); that name is then removed again, which leaves its file.
bool variant_by_name(State& s, const std::string& variant) {
  if (!common::link_new(plain_image_name(s), variant)) return false;
  if (s.image->stands_at(variant)) return true;
  common::delete_file(variant);
  return false;
}

/// Makes the pass's variant file from the open plain image, made new at its
/// name: after the last pass as a second name of the image, else (and where
/// that fails) as a copy of the open image. False (and said) when it could
/// not be made; the plain image then stays as it is.
bool make_variant_file(State& s) {
  const std::string variant = variant_name(s);
  const bool last_pass = s.AKTUELLEDATEI >= s.MEHREREDATEIEN;
  const bool made = (last_pass && variant_by_name(s, variant)) || s.image->copy_to_new(variant);
  if (!made) print_not_written(s, variant);
  return made;
}

/// Reports the finished file; for several audio targets makes the pass's
/// variant file of the plain image first. A plain image that is no longer
/// the run's own whole image at its name (removed or replaced while the
/// audio target question waited) gives no file: the run stops. Returns true
/// when another pass follows on the same open image; otherwise the image is
/// closed.
bool finish_file(State& s) {
  if (s.MEHREREDATEIEN == 0) s.DATEISUFFIX.clear();
  if (!image_stands_whole(s)) image_failure(s, variant_name(s));
  const bool copied = s.MEHREREDATEIEN == 0 || make_variant_file(s);
  if (copied) completion_message(s);
  s.AKTUELLEDATEI += 1;
  if (s.MEHREREDATEIEN > 0 && s.MEHREREDATEIEN >= s.AKTUELLEDATEI) return true;
  if (s.MEHREREDATEIEN > 0 && copied) close_and_delete_image(s);
  s.image.reset();
  if (s.MEHREREDATEIEN > 0 && !copied) {
    // After the last pass the plain image holds the last target's track; it
    // became the last variant file, and when that failed it stays and is
    // named with the audio target it holds, so no finished work is lost.
    s.DATEISUFFIX.clear();
    completion_message(s);
    s.console.print_line(std::string(s.say("Sie enthaelt die Tonspur fuer ", "It holds the audio track for ")) +
                         std::string(target_of(s.SID).name) + ".");
  }
  return false;
}

}  // namespace

void audio_target_and_variants(State& s) {
  s.MEHREREDATEIEN = 0;
  s.AKTUELLEDATEI = 1;
  audio_target_menu(s);
  do {
    audio_pass(s);
  } while (finish_file(s));
}

void completion(State& s) {
  s.MEHREREDATEIEN = 0;
  s.AKTUELLEDATEI = 1;
  finish_file(s);
}

}  // namespace reelstow
