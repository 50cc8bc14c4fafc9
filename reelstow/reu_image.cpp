#include "reelstow/reu_image.h"

#include "common/errors.h"
#include "common/file_operations.h"
#include "common/line_entry.h"
#include "common/number_text.h"
#include "reelstow/steps.h"

namespace reelstow {

void print_not_written(State& s, const std::string& name) {
  s.console.line_end();
  s.console.print_phrases_line({std::string(s.say("Die Datei", "The file")), name,
                                std::string(s.say("konnte nicht geschrieben werden.", "could not be written."))});
}

std::string plain_image_name(const State& s) { return s.DATEINAME + ".reu"; }

// Only the run's own image is deleted: a file that another run put at the name stays.
void close_and_delete_image(State& s) {
  const std::string name = plain_image_name(s);
  if (s.image && s.image->stands_at(name)) common::delete_file(name);
  s.image.reset();
}

// No broken image stays behind, and nothing that another run put at the name is removed.
void image_failure(State& s, const std::string& name) {
  close_and_delete_image(s);
  print_not_written(s, name);
  s.console.print_line(s.say("Konvertierung wurde abgebrochen.", "Conversion has been canceled."));
  throw EndRun{};
}

bool image_stands_whole(const State& s) {
  if (!s.image || !s.image->stands_at(plain_image_name(s))) return false;
  const common::CaughtErrors unreadable;
  return s.image->length() == kImageSize && !unreadable.any();
}

namespace {

/// A one-byte field: the expression rounded to a whole number.
char byte_of(long double value) { return static_cast<char>(common::to_byte(value)); }

/// The 16 bytes of a record whose section starts at `start` and is `length` bytes long.
std::string section_record(std::string_view head, long double start, long double length) {
  // The head must be exactly 10 bytes, as the two addresses add 3 bytes each.
  return std::string(head) + address_bytes(start) + address_bytes(length);
}

// The last byte counts the records that follow this one: 4 when ANZAHL_METAZEILEN is 5.
std::string magic_record(const State& s) {
  return std::string("VANDORELIX06REU") + byte_of(s.ANZAHL_METAZEILEN - 1);
}

std::string index_record(const State& s) {
  // The entry count is split into high and low byte: 300 gives 1 and 44. The playlist limit of
  // 65535 is the most these two bytes hold.
  const float K1 = common::floor_of(s.ANZAHL_PL_EINTRAEGE / 256);
  const float K2 = s.ANZAHL_PL_EINTRAEGE - 256 * K1;
  const std::string head = std::string("INDEX") + '\0' + '\0' + byte_of(K1) + byte_of(K2) + '\0';
  return section_record(head, s.INDEXSTART, 4 * s.ANZAHL_PL_EINTRAEGE);
}

// The top bit of the first byte says whether there is an info screen, and the border colour sits
// below it: 128 + 14 = 142. The 1000 bytes are 25 rows of 40 and are reserved even without one.
std::string infoscr_record(const State& s) {
  const std::string head = std::string("INFOSCR") +
                           byte_of(s.INFOSCREEN_VORH * 128 + s.INFOSCREEN_RAHMENFARBE) +
                           byte_of(s.INFOSCREEN_HINTERGRUNDFARBE) + byte_of(s.INFOSCREEN_TEXTFARBE);
  return section_record(head, s.INFOSCREENSTART, 1000);
}

std::string chapters_record(const State& s) {
  const std::string head = std::string("CHAPTERS") + byte_of(s.ANZAHL_KAPITEL) + '\0';
  return section_record(head, s.KAPITELSTART, 64);
}

/// ANZAHL_KLA as four binary-coded decimal digits in two bytes.
std::string picture_count_bytes(float count) {
  // Each digit takes four bits: 1234 becomes the bytes 0x12 and 0x34.
  const float AF1 = common::floor_of(count / 1000);
  const float AF2 = common::floor_of((count - 1000 * AF1) / 100);
  const float AF3 = common::floor_of((count - 1000 * AF1 - 100 * AF2) / 10);
  const float AF4 = count - 1000 * AF1 - 100 * AF2 - 10 * AF3;
  return {byte_of(AF1 * 16 + AF2), byte_of(AF3 * 16 + AF4)};
}

std::string video_record(const State& s) {
  // VIDEOENDE is BILDSTART after the last picture, so a gap that the 512 rule adds there counts as
  // well.
  const float VIDEOLAENGE = s.VIDEOENDE - s.VIDEOSTART;
  const float TVNORM = 0;
  const float BILDFORMAT = static_cast<float>(common::text_number(s.BILDTYP)) - 1;
  const float AUDIOFORMAT = 2 * s.WAV_GEFUNDEN;
  // Several settings share a byte. Format 4 with a WAV file and VERHALTEN_STOP_ENDE 1 gives 24 + 4
  // + 1 = 29; border colour 14 with VERHALTEN_VIDEO 2 gives 224 + 8 = 232.
  const std::string head =
      "VIDEO" + picture_count_bytes(s.ANZAHL_KLA) +
      byte_of(TVNORM * 128 + BILDFORMAT * 8 + AUDIOFORMAT * 2 + s.VERHALTEN_STOP_ENDE) +
      byte_of(s.RAHMENFARBE * 16 + s.VERHALTEN_VIDEO * 4) + byte_of(s.GESCHWINDIGKEIT);
  return section_record(head, s.VIDEOSTART, VIDEOLAENGE);
}

std::string audio_record(const State& s) {
  const float MAHONEYTABELLE = 1;
  const float BITS_PRO_SAMPLE = 8;
  // The rate is kept as thousands and hundreds: 15600 gives 15 and 6, packed as 246. The rest
  // below 100 is dropped, and the thousands fit their four bits only up to 15.
  const float SR1 = common::floor_of(s.WAVSAMPLERATE / 1000);
  const float SR2 = common::floor_of((s.WAVSAMPLERATE - 1000 * SR1) / 100);
  const std::string head =
      std::string("AUDIO") + '\0' + '\0' +
      byte_of(s.VERHALTEN_AUDIO_SAMPLEENDE * 32 + s.VERHALTEN_AUDIO_VIDEONEUSTART * 16) +
      byte_of(MAHONEYTABELLE * 64 + BITS_PRO_SAMPLE) + byte_of(SR1 * 16 + SR2);
  return section_record(head, s.WAVPOS, s.WAV_LAENGE_AUFGERUNDET);
}

/// Runs one operation on the image file; when it fails (disk full, for
/// example) the run stops through image_failure.
template <typename Operation>
void on_image(State& s, Operation operation) {
  bool failed = false;
  {
    common::CaughtErrors errors;
    operation();
    failed = errors.any();
  }
  if (failed) image_failure(s, plain_image_name(s));
}

}  // namespace

// Three bytes, highest first: 66000 gives 1, 1 and 208. The picture index uses the same form, and
// values must stay below 16777216.
std::string address_bytes(long double value) {
  const long double S1 = common::floor_of(value / 65536);
  const long double S2 = common::floor_of((value - 65536 * S1) / 256);
  const long double S3 = value - 65536 * S1 - 256 * S2;
  return {byte_of(S1), byte_of(S2), byte_of(S3)};
}

void write_to_image(State& s, std::int64_t address, std::string_view bytes) {
  on_image(s, [&] { s.image->write_run(address, bytes); });
}

void output_name(State& s) {
  s.console.line_end();
  s.DATEINAME = common::text_question(
      s.console, s.say("Dateiname des Vandorelixs (ohne .reu-Endung) ",
                       "File name of the Vandorelix (wihtout .reu extension) "));
  if (s.DATEINAME.empty()) s.DATEINAME = s.say("unbenannt", "untitled");
  common::delete_file(plain_image_name(s));
}

void image_creation(State& s) {
  s.A = plain_image_name(s);
  // The old file was deleted at the name question, but whatever stands at the
  // name now is removed too, never written through: a link put there since
  // goes, its target stays untouched.
  on_image(s, [&] { s.image.emplace(common::BinaryFile::made_new(s.A)); });
  // LEER: the whole image as zero bytes, so every byte that no step writes is
  // zero and the file has its final length; the room for it is taken on the
  // disk at once, so a disk too full for the image stops the run here.
  on_image(s, [&] { s.image->write_zeros(kImageSize); });
  s.INDEXSTART = 16 * s.ANZAHL_METAZEILEN;
  s.INFOSCREENSTART = static_cast<std::int32_t>(common::round_whole(s.INDEXSTART + 4 * s.ANZAHL_PL_EINTRAEGE));
  s.KAPITELSTART = static_cast<float>(s.INFOSCREENSTART + 1000);
  s.BILDSTART = static_cast<std::int32_t>(common::round_whole(s.KAPITELSTART + 64));
  s.VIDEOSTART = static_cast<float>(s.BILDSTART);
}

void header_step(State& s) {
  write_to_image(s, 0, magic_record(s));
  write_to_image(s, 16, index_record(s));
  write_to_image(s, 32, infoscr_record(s));
  write_to_image(s, 48, chapters_record(s));
  write_to_image(s, 64, video_record(s));
  // This record fills bytes 80 to 95, so ANZAHL_METAZEILEN must be at least 6 with a WAV file; at
  // 5 the index would start at 80 too.
  if (s.WAV_GEFUNDEN == 1) write_to_image(s, 80, audio_record(s));
}

}  // namespace reelstow
