// The info screen step: asks whether the player shows an info screen before
// the video, its three colours and its texts (typed, and kept in
// infoscreen.txt, or taken from that file), composes the 25 rows of 40 C64
// screen codes and writes them into the image at INFOSCREENSTART.
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "common/checked_text_writer.h"
#include "common/errors.h"
#include "common/file_operations.h"
#include "common/line_entry.h"
#include "common/number_text.h"
#include "common/text_reader.h"
#include "reelstow/dialogue.h"
#include "reelstow/reu_image.h"
#include "reelstow/screen_codes.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

const std::string kReuseFile = "infoscreen.txt";
constexpr char kUpperSeparator = 111;
constexpr char kLowerSeparator = 119;

/// The 13 lines of infoscreen.txt: the title, author and date rows, then the
/// ten info text lines.
using ReuseLines = std::array<std::string, 13>;

/// The last two characters of the number text of a float.
std::string last_two(float value) { return common::last_two_characters(common::number_text(value)); }

/// The frames per second the player shows at the typed speed.
float frame_rate(const State& s) { return 50.0f / s.GESCHWINDIGKEIT; }

/// Appends one row: the screen codes of the text fitted to 40 (padded with
/// LEERZEILE's blanks, or cut after its 40th character).
void append_row(State& s, std::string_view text) {
  s.INFOSCREEN += ASCII2SCREENCODE((std::string(text) + s.LEERZEILE).substr(0, 40));
}

/// infoscreen.txt written line by line as the texts are typed. When the file
/// cannot be created or written this is said once, and the typed texts still
/// go into the image.
class ReuseFileWriter {
 public:
  explicit ReuseFileWriter(State& s) : s_(s), file_(kReuseFile) { tell_failure(); }
  void write_line(std::string_view line) {
    file_.write_text_item(line);
    tell_failure();
  }
  void close() {
    file_.close();
    tell_failure();
  }

 private:
  void tell_failure() {
    if (told_ || !file_.failed()) return;
    told_ = true;
    tell_unwritable_reuse_file(s_, kReuseFile, "Der Infoscreen kommt trotzdem ins Image.",
                               "The info screen still goes into the image.");
  }

  State& s_;
  common::CheckedTextWriter file_;
  bool told_ = false;
};

/// The 13 lines of infoscreen.txt (lines after the 13th are ignored). Nothing
/// when the file cannot be read or holds fewer lines; a message says which,
/// and the texts are then typed.
std::optional<ReuseLines> read_reuse_file(State& s) {
  ReuseLines lines;
  const common::CaughtErrors unreadable;
  const common::CaughtErrors too_short({common::kInputPastEndOfFile});
  common::TextReader file(kReuseFile);
  for (std::string& line : lines) line = file.read_line();
  file.close();
  if (!unreadable.any() && !too_short.any()) return lines;
  s.console.print_line(too_short.any()
                           ? s.say("infoscreen.txt hat weniger als 13 Zeilen.", "infoscreen.txt has fewer than 13 lines.")
                           : s.say("infoscreen.txt kann nicht gelesen werden.", "infoscreen.txt cannot be read."));
  s.console.print_line(s.say("Bitte gib den Infoscreen neu ein.", "Please enter the info screen again."));
  return std::nullopt;
}

void ask_colours(State& s) {
  s.console.line_end();
  s.INFOSCREEN_RAHMENFARBE = common::numeric_question(
      s.console, s.say("Rahmenfarbe des Infoscreens (0-15) ", "Border color of the info screen (0-15) "), 0, 15);
  s.INFOSCREEN_HINTERGRUNDFARBE = common::numeric_question(
      s.console, s.say("Hintergrundfarbe des Infoscreens (0-15) ", "Background color of the info screen (0-15) "),
      0, 15);
  s.INFOSCREEN_TEXTFARBE = common::numeric_question(
      s.console, s.say("Textfarbe des Infoscreens (0-15) ", "Text color of the info screen (0-15) "), 0, 15);
}

/// Offers the texts of an existing infoscreen.txt; gives its lines when they
/// are taken.
std::optional<ReuseLines> reuse_offer(State& s) {
  s.INFOSCREEN_TXT = 0;
  if (!common::file_exists(kReuseFile)) return std::nullopt;
  s.console.line_end();
  s.console.print_line(s.say("infoscreen.txt gefunden. Moechtest du sie nutzen,",
                             "infoscreen.txt found. Do you want to use it"));
  s.console.print_line(s.say("statt den Infoscreen erneut einzugeben (j/n) ?",
                             "instead of reentering the infoscreen (y/n) ?"));
  s.INFOSCREEN_TXT = yes_no_question(s);
  if (s.INFOSCREEN_TXT == 0) return std::nullopt;
  std::optional<ReuseLines> lines = read_reuse_file(s);
  if (!lines) s.INFOSCREEN_TXT = 0;
  return lines;
}

/// Rows 1 to 4, typed: the ruler stands above the answers, since label and
/// ": " take 9 characters.
void typed_header_rows(State& s, ReuseFileWriter& file) {
  s.console.line_end();
  s.MAX31 = s.say("         <------ max. 31 Zeichen ------>", "         <----- max. 31 characters ---->");
  s.INFOSCREEN = s.LEERZEILE;
  s.console.print_line(s.MAX31);
  for (std::string_view label : {s.say(" Titel ", " title "), s.say(" Author", " author"), s.say(" Datum ", " date  ")}) {
    s.FRAGE = label;
    s.A = common::line_question(s.console, s.FRAGE);
    s.INFOSCREEN_ZEILE = s.FRAGE + ": " + s.A;
    file.write_line(s.INFOSCREEN_ZEILE);
    append_row(s, s.INFOSCREEN_ZEILE);
  }
}

/// Rows 1 to 4 from the file: its lines are whole rows, labels included, in
/// the language of the run that wrote them.
void header_rows_from(State& s, const ReuseLines& lines) {
  s.INFOSCREEN = s.LEERZEILE;
  for (std::size_t i = 0; i < 3; ++i) {
    s.A = lines[i];
    append_row(s, s.A);
  }
}

/// Row 5, mm:ss in 32-bit float arithmetic, the frame rate first: 150 entries
/// at speed 39 give 01:56, as the quotient lies just below 117 seconds.
/// Minutes show as their last two digits.
void length_row(State& s) {
  s.LAENGE_S_GES = s.ANZAHL_PL_EINTRAEGE / frame_rate(s);
  s.LAENGE_M = common::floor_of(s.LAENGE_S_GES / 60.0f);
  s.LAENGE_S = common::floor_of(s.LAENGE_S_GES - 60.0f * s.LAENGE_M);
  s.LAENGE = last_two(100.0f + s.LAENGE_M) + ":" + last_two(100.0f + s.LAENGE_S);
  s.FRAGE = s.say(" Laenge", " length");
  append_row(s, s.FRAGE + ": " + s.LAENGE);
}

/// Row 6: the five characters behind the sign position of the frame rate's
/// number text, cut and not rounded; a playlist may repeat or skip pictures,
/// so the rate is then a maximum.
void frame_rate_row(State& s) {
  s.FPS = common::number_text(frame_rate(s)).substr(1, 5);
  if (s.PLAYLIST_VORH == 1) s.FPS = "max. " + s.FPS;
  append_row(s, " fps   : " + s.FPS);
}

void picture_count_row(State& s) {
  s.A = s.say(" Bilder:", " frames:");
  s.FRAMES = common::number_text(s.ANZAHL_KLA);
  if (s.PLAYLIST_VORH == 1) {
    s.FRAMES += s.say(", Playlisteintraege:", ", playlist entrys:");
    s.FRAMES += common::number_text(s.ANZAHL_PL_EINTRAEGE);
  }
  append_row(s, s.A + s.FRAMES);
}

std::string picture_format_text(const State& s) {
  if (s.BILDTYP == "1") return "320x200 / 160x200 (16:10)";
  if (s.BILDTYP == "2") return "320x184 / 160x184 (16:9)";
  if (s.BILDTYP == "3") return "256x192 / 128x192 (4:3)";
  if (s.BILDTYP == "4") return std::string("320x136 / 160x136 (2") + std::string(s.say(",35:1)", ".35:1)"));
  return "";
}

/// Rows 5 to 11: what the video is, then the upper separator and a blank row.
void video_rows(State& s) {
  length_row(s);
  frame_rate_row(s);
  picture_count_row(s);
  s.A = std::string(s.say(" Format: ", " format: ")) + picture_format_text(s);
  append_row(s, s.A);
  s.A = s.say(" Codec : ", " codec : ");
  append_row(s, s.A + "Vandorelix v06 by Zolvarin");
  s.INFOSCREEN += std::string(40, kUpperSeparator);
  s.INFOSCREEN += s.LEERZEILE;
}

/// Rows 12 to 21, typed: each line gets one blank in front on the screen.
void typed_info_rows(State& s, ReuseFileWriter& file) {
  s.console.line_end();
  s.console.print_line(s.say("Infotext: max. 10 Zeilen zu je 39 Zeichen (sieht besser aus, wenn man nur 38 ",
                             "Info text: max. 10 lines with 39 characters each (looks better if only 38"));
  s.console.print_line(s.say("verwendet). Nicht benoetigte Zeilen koennen einfach mit der Enter-Taste",
                             "are used). Lines you do not need can be skipped by just pressing the enter"));
  s.console.print_line(s.say("uebersprungen und damit leer gelassen werden.", "key (which leaves them empty)."));
  s.MAX39 = s.say("          <---------- max. 39 Zeichen ---------->",
                  "          <--------- max. 39 characters -------->");
  s.console.print_line(s.MAX39);
  for (s.I = 1; s.I <= 10; ++s.I) {
    s.A = common::line_question(s.console, std::string(s.say("Zeile ", " line ")) + last_two(s.I));
    file.write_line(s.A);
    append_row(s, " " + s.A);
  }
}

void info_rows_from(State& s, const ReuseLines& lines) {
  for (std::size_t i = 3; i < lines.size(); ++i) {
    s.A = lines[i];
    append_row(s, " " + s.A);
  }
}

/// Rows 22 to 25: the lower separator and the start prompt between blank rows.
void closing_rows(State& s) {
  s.INFOSCREEN += s.LEERZEILE;
  s.INFOSCREEN += std::string(40, kLowerSeparator);
  s.INFOSCREEN += ASCII2SCREENCODE(
      s.say("  - druecke eine Taste zum Abspielen -  ", "  - press any key to start the video -  "));
  s.INFOSCREEN += s.LEERZEILE;
}

/// Rows 1 to 21 with typed texts; infoscreen.txt is emptied before the first
/// entry and gets one line after each.
void compose_typed(State& s) {
  ReuseFileWriter file(s);
  typed_header_rows(s, file);
  video_rows(s);
  typed_info_rows(s, file);
  file.close();
}

void compose_from_file(State& s, const ReuseLines& lines) {
  header_rows_from(s, lines);
  video_rows(s);
  info_rows_from(s, lines);
}

}  // namespace

void info_screen(State& s) {
  s.console.line_end();
  s.console.print_line(s.say("Moechtest du einen Infoscreen vor dem Video anzeigen lassen (j/n) ?",
                             "Do you want an info screen to be displayed before the video starts (y/n) ?"));
  s.INFOSCREEN_VORH = yes_no_question(s);
  // The INFOSCR record always carries three colours, whatever the answer.
  s.INFOSCREEN_RAHMENFARBE = 14;
  s.INFOSCREEN_HINTERGRUNDFARBE = 6;
  s.INFOSCREEN_TEXTFARBE = 14;
  if (s.INFOSCREEN_VORH == 0) return;
  ask_colours(s);
  const std::optional<ReuseLines> lines = reuse_offer(s);
  s.LEERZEILE = std::string(40, ' ');
  if (lines) {
    compose_from_file(s, *lines);
  } else {
    compose_typed(s);
  }
  closing_rows(s);
  write_to_image(s, s.INFOSCREENSTART, s.INFOSCREEN);
}

}  // namespace reelstow
