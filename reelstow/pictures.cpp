#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/number_text.h"
#include "common/file_operations.h"
#include "reelstow/dialogue.h"
#include "reelstow/reu_image.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

constexpr std::size_t kKoalaSize = 10003;
constexpr std::int32_t kLastImageAddress = 16'777'215;
/// The 512 KiB blocks of the image that the 512 rule looks at.
constexpr std::int32_t kBlockSize = 524'288;

/// The kept area of a picture format, in C64 character cells.
struct PictureFormat {
  int first_row;
  int rows;
  int columns;
};

/// Formats 1 to 4: 320x200, 320x184, 256x192 and 320x136.
constexpr std::array<PictureFormat, 4> kFormats{{{0, 25, 40}, {1, 23, 40}, {0, 24, 32}, {4, 17, 40}}};

constexpr std::size_t kScreenMemory = 8000;
constexpr std::size_t kColourMemory = 9000;

const PictureFormat& format_of(const State& s) {
  return kFormats[static_cast<std::size_t>(common::text_number(s.BILDTYP)) - 1];
}

/// Appends the kept colour memory cells, taken in row order, two to a byte:
/// the first half in the low nibbles, the second half in the high nibbles.
/// A C64's colour memory holds 4 bits per cell, so only the low nibble of
/// each byte counts.
void append_packed_colours(std::string_view BILDDATEN_ROH, const PictureFormat& f, std::string& out) {
  const auto columns = static_cast<std::size_t>(f.columns);
  const auto first = static_cast<std::size_t>(f.first_row);
  std::array<unsigned char, 1024> cells{};
  for (std::size_t row = 0; row < static_cast<std::size_t>(f.rows); ++row)
    std::copy_n(BILDDATEN_ROH.data() + kColourMemory + 40 * (first + row), columns, cells.data() + columns * row);
  const std::size_t half = static_cast<std::size_t>(f.rows) * columns / 2;
  // Always 512 bytes are packed, a fixed count the compiler turns into vector
  // steps; only the first `half` of them belong to the picture.
  std::array<char, 512> packed;
  for (std::size_t i = 0; i < packed.size(); ++i)
    packed[i] = static_cast<char>((cells[i] & 15) | (cells[i + half] & 15) << 4);
  out.append(packed.data(), half);
}

/// Appends the cut picture: bitmap part, screen part and packed colour part of the kept area.
void append_cut_picture(std::string_view BILDDATEN_ROH, const PictureFormat& f, std::string& out) {
  const auto columns = static_cast<std::size_t>(f.columns);
  const auto first = static_cast<std::size_t>(f.first_row);
  const auto last = first + static_cast<std::size_t>(f.rows);
  for (std::size_t row = first; row < last; ++row) out.append(BILDDATEN_ROH.data() + 320 * row, 8 * columns);
  for (std::size_t row = first; row < last; ++row) out.append(BILDDATEN_ROH.data() + kScreenMemory + 40 * row, columns);
  append_packed_colours(BILDDATEN_ROH, f, out);
}

/// Reads the Koala picture into BILD. False for a damaged picture: missing,
/// unreadable, not a plain file, or not exactly 10003 bytes long; no file is
/// made for a missing name.
bool read_picture(State& s, const std::string& name) {
  s.BILD.resize(kKoalaSize);
  return common::read_file_of_length(name, s.BILD);
}

/// The 512 rule: a picture that would end in another 512 KiB block than the
/// one it starts in moves on to the next multiple of 512 bytes.
std::int32_t after_512_rule(std::int32_t BILDSTART, std::int32_t bytes) {
  if (BILDSTART / kBlockSize == (BILDSTART + bytes) / kBlockSize) return BILDSTART;
  return (BILDSTART / 512 + 1) * 512;
}

/// Cut pictures not yet in the image: the run of image bytes from `start`
/// up to BILDSTART, the gaps of the 512 rule as zero bytes. They are written
/// about one block at a time, since a few large writes cost far less than
/// one small write per picture.
struct PendingPictures {
  /// The picture format and its BILDBYTES, fixed for the whole transfer.
  const PictureFormat& format;
  std::int32_t picture_bytes;
  std::int64_t start = 0;
  std::string bytes;
};

void write_pending(State& s, PendingPictures& pending) {
  if (!pending.bytes.empty()) write_to_image(s, pending.start, pending.bytes);
  pending.bytes.clear();
}

/// Cuts the picture in BILD, places it at BILDSTART and notes its index entry.
void store_picture(State& s, std::size_t KLA_NR, PendingPictures& pending) {
  const std::string HINTERGRUNDFARBE = s.BILD.substr(kKoalaSize - 1, 1);
  if (pending.bytes.empty()) pending.start = s.BILDSTART;
  pending.bytes.resize(static_cast<std::size_t>(s.BILDSTART - pending.start));
  append_cut_picture(std::string_view(s.BILD).substr(2, 10000), pending.format, pending.bytes);
  if (pending.bytes.size() >= static_cast<std::size_t>(kBlockSize)) write_pending(s, pending);
  s.KLA_ADR[KLA_NR] = address_bytes(s.BILDSTART) + HINTERGRUNDFARBE;
  s.BILDSTART = after_512_rule(s.BILDSTART + pending.picture_bytes, pending.picture_bytes);
}

void print_damaged(State& s, const std::string& name) {
  s.console.print_item(s.say("Datei ", "File "));
  s.console.print_item(name);
  s.console.print_item(s.say(" ist fehlerhaft und wird uebersprungen.", " is damaged and will be skipped."));
  s.console.line_end();
}

void print_progress(State& s, float ANZAHL_BILDER) {
  s.console.place_cursor(static_cast<int>(common::round_whole(s.ZEILE)), 1);
  s.console.print_item(common::number_text(ANZAHL_BILDER) + " ");
  s.console.print_item(s.say("Bilder wurden in die REU-Datei geschrieben.", "images were stored into the reu file."));
  s.console.line_end();
}

/// The pictures do not fit into the image: remove it and stop.
[[noreturn]] void cancel(State& s) {
  close_and_delete_image(s);
  s.console.place_cursor(static_cast<int>(common::round_whole(s.ZEILE)), 1);
  stop_run(s, {s.say("Bilder passen nicht in die reu-Datei! Bitte Anzahl der Bilder reduzieren.",
                     "Images do not fit into the reu file! Please reduce the number of images."),
               s.say("Konvertierung wurde abgebrochen.", "Conversion has been canceled.")});
}

}  // namespace

void picture_format_question(State& s) {
  s.console.line_end();
  s.console.print_line(s.say("Welches Bildformat hat das Video ?", "Please select the image format of the video:"));
  s.console.print_line("  1... 320x200 (16:10)");
  s.console.print_line("  2... 320x184 (16:9)");
  s.console.print_line("  3... 256x192 (4:3)");
  s.console.print_item("  4... 320x136 ");
  s.console.print_item(s.say("(2,35:1)", "(2.35:1)"));
  s.console.line_end();
  s.BILDTYP = one_key_question(s, {"1", "2", "3", "4"});
  const PictureFormat& f = format_of(s);
  // Per kept cell: 8 bitmap bytes, 1 screen byte and half a packed colour byte.
  s.BILDBYTES = static_cast<float>(f.rows * f.columns * 19 / 2);
}

void picture_transfer(State& s) {
  s.console.print_line(s.say("Bilder werden in die reu-Datei geschrieben. Bitte warten.",
                             "Images are beeing transfered to the reu file. Please wait."));
  float ANZAHL_BILDER = 0;
  PendingPictures pending{format_of(s), static_cast<std::int32_t>(common::round_whole(s.BILDBYTES)), 0, {}};
  pending.bytes.reserve(static_cast<std::size_t>(kBlockSize) + kKoalaSize);
  s.ZEILE = static_cast<float>(s.console.cursor_row());
  for (float KLA_NR = 1; KLA_NR <= s.ANZAHL_KLA; KLA_NR += 1) {
    const auto number = static_cast<std::size_t>(KLA_NR);
    if (read_picture(s, s.KLA_NAME[number])) {
      store_picture(s, number, pending);
      ANZAHL_BILDER += 1;
    } else {
      print_damaged(s, s.KLA_NAME[number]);
    }
    if (s.BILDSTART > kLastImageAddress) cancel(s);
    print_progress(s, ANZAHL_BILDER);
  }
  write_pending(s, pending);
  s.VIDEOENDE = static_cast<float>(s.BILDSTART);
}

void frame_index(State& s) {
  // Built whole and written once; an empty element leaves its four zero bytes.
  std::string index(4 * static_cast<std::size_t>(s.ANZAHL_PL_EINTRAEGE), '\0');
  for (s.I = 1; s.I <= s.ANZAHL_PL_EINTRAEGE; s.I += 1) {
    const float element = s.PLAYLIST[static_cast<std::size_t>(s.I)] + 1;
    // Entries below -1.5 name no picture at all: an all-zero entry, as for -1.
    if (common::round_whole(element) < 0) continue;
    const std::string& entry = s.KLA_ADR[common::to_index(element, 3000)];
    index.replace(4 * (static_cast<std::size_t>(s.I) - 1), entry.size(), entry);
  }
  write_to_image(s, static_cast<std::int64_t>(s.INDEXSTART), index);
}

}  // namespace reelstow
