#include "listquill/listquill.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/checked_text_writer.h"
#include "common/command_shell.h"
#include "common/number_text.h"
#include "common/open_without_dialog.h"
#include "common/text_reader.h"

namespace listquill {
namespace {

/// Listquill's program globals.
struct State {
  explicit State(common::Console& console_) : console(console_) {}
  common::Console& console;
  std::string DN;
  float LAUFNUMMER = 0;
  float LETZTE_LAUFNUMMER = 0;
  float BILDNUMMER = 0;
  float ANZAHL_PL_EINTRAEGE = 0;
  /// The sequence numbers of the current and of the last frame picture as
  /// their names give them, before they become the float LAUFNUMMER: past
  /// 2^24 a float tells numbers apart only in steps of two or more.
  long double sequence_number = 0;
  long double last_sequence_number = 0;
  /// True when the listing was written in full.
  bool listed = false;
};

/// A failed run: its message is printed and playlist.txt is gone; ENDE follows.
struct Stop {};

/// A 32-bit float counts in steps of one only up to 2^24.
constexpr float kLargestCountableNumber = 16777216.0f;
constexpr float kMostEntries = 65535.0f;

/// The end of a failed run, after its message: playlist.txt goes, on to ENDE.
[[noreturn]] void stop_run() {
  common::run_command("del playlist.txt");
  throw Stop{};
}

[[noreturn]] void fail(State& s, std::initializer_list<std::string_view> lines) {
  s.console.line_end();
  s.console.print_lines(lines);
  stop_run();
}

/// The same for lines that hold a name, told as phrases: a long name moves
/// the phrase that does not fit behind it whole to the next line.
[[noreturn]] void fail_in_phrases(State& s, std::initializer_list<std::vector<std::string>> lines) {
  s.console.line_end();
  for (const std::vector<std::string>& phrases : lines) s.console.print_phrases_line(phrases);
  stop_run();
}

[[noreturn]] void too_many_entries(State& s) {
  fail(s, {"Fehler: maximale Anzahl an Playlisteintraegen (65535) ueberschritten !",
           "Error : maximum number of playlist entrys (65535) exceeded !"});
}

[[noreturn]] void playlist_not_created(State& s) {
  fail(s, {"Fehler: playlist.txt kann nicht erstellt werden !", "Error : playlist.txt cannot be created !"});
}

/// One entry; a write that fails (a full disk) ends the run at once, with
/// one message for the whole file. The count never passes the limit here: a
/// gap that would take it there is refused before its first entry.
void write_entry(State& s, common::CheckedTextWriter& playlist) {
  playlist.write_number_item_line(s.BILDNUMMER);
  if (playlist.failed()) playlist_not_created(s);
  s.ANZAHL_PL_EINTRAEGE += 1;
}

/// How far the new sequence number lies above the last one.
float step(const State& s) { return s.LAUFNUMMER - s.LETZTE_LAUFNUMMER; }

bool is_whole_step(long double step) { return step >= 1 && step == std::floor(step); }

/// The gap loop only ends when the new sequence number lies a whole number of
/// at least 1 above the last one, within the range where a float counts by one.
bool follows_last(const State& s) {
  return is_whole_step(step(s)) && s.sequence_number <= kLargestCountableNumber;
}

/// Whether the gap up to the new sequence number would take the playlist past
/// its limit: the repeats and the new picture's entry, counted before any of
/// them is written (a float could not count them one by one).
bool gap_beyond_the_limit(const State& s) {
  return is_whole_step(step(s)) &&
         static_cast<double>(s.ANZAHL_PL_EINTRAEGE) + static_cast<double>(step(s)) > kMostEntries;
}

/// Whether the new sequence number, as the names give them, lies a whole
/// number above the last one but past where a float counts by one: names one
/// apart there read as the same float.
bool beyond_counting(const State& s) {
  return is_whole_step(s.sequence_number - s.last_sequence_number) && s.sequence_number > kLargestCountableNumber;
}

/// The sequence number of a name past 16777216.
[[noreturn]] void too_high_to_count(State& s) {
  fail_in_phrases(s, {{"Fehler: Laufnummer von", s.DN, "zu hoch zum Zaehlen", "(ueber 16777216) !"},
                      {"Error : sequence number of", s.DN, "too high to count", "(above 16777216) !"}});
}

/// Why the new frame picture cannot follow the last one, and on to ENDE.
[[noreturn]] void refuse_frame_picture(State& s, common::CheckedTextWriter& playlist) {
  playlist.close();
  if (!common::has_leading_number(s.DN)) {
    fail_in_phrases(s, {{"Fehler:", s.DN, "beginnt nicht mit einer Laufnummer !"},
                        {"Error :", s.DN, "does not begin with a sequence number !"}});
  }
  if (gap_beyond_the_limit(s)) too_many_entries(s);
  if (beyond_counting(s)) too_high_to_count(s);
  fail_in_phrases(s, {{"Fehler: Laufnummer von", s.DN, "nicht ganzzahlig hoeher !"},
                      {"Error : sequence number of", s.DN, "not higher by a whole number !"}});
}

void add_frame_picture(State& s, common::CheckedTextWriter& playlist) {
  s.sequence_number = common::text_number(s.DN);
  s.LAUFNUMMER = static_cast<float>(s.sequence_number);
  if (s.BILDNUMMER == -1) {
    s.LETZTE_LAUFNUMMER = s.LAUFNUMMER;
    s.last_sequence_number = s.sequence_number;
    s.BILDNUMMER = 0;
    write_entry(s, playlist);
    return;
  }
  if (!follows_last(s) || gap_beyond_the_limit(s)) refuse_frame_picture(s, playlist);
  while (s.LAUFNUMMER != s.LETZTE_LAUFNUMMER + 1) {
    write_entry(s, playlist);
    s.LETZTE_LAUFNUMMER += 1;
  }
  s.BILDNUMMER += 1;
  write_entry(s, playlist);
  s.LETZTE_LAUFNUMMER = s.LAUFNUMMER;
  s.last_sequence_number = s.sequence_number;
}

bool is_frame_picture(std::string_view name) {
  return name.size() >= 4 && name.substr(name.size() - 4) == ".bmp";
}

/// Starts playlist.txt; a file that cannot be created is told as such
/// instead of through the error dialog. The file comes under its name only
/// when it is complete.
common::CheckedTextWriter create_playlist(State& s) {
  common::CheckedTextWriter playlist("playlist.txt");
  if (playlist.failed()) playlist_not_created(s);
  return playlist;
}

[[noreturn]] void listing_unreadable(State& s) {
  fail(s, {"Fehler: die Ordnerliste dir.txt kann nicht erstellt oder gelesen werden !",
           "Error : the folder listing dir.txt cannot be made or read !"});
}

/// Opens dir.txt for reading. A listing that was not written in full is
/// never read (a dir.txt left from an earlier run would name other frames),
/// and one that cannot be read is told as such instead of through the error
/// dialog.
common::TextReader open_listing(State& s) {
  if (!s.listed) listing_unreadable(s);
  std::optional<common::TextReader> listing = common::open_without_dialog<common::TextReader>("dir.txt");
  if (!listing) listing_unreadable(s);
  return std::move(*listing);
}

void make_playlist(State& s) {
  common::TextReader listing = open_listing(s);
  common::CheckedTextWriter playlist = create_playlist(s);
  while (!listing.at_end()) {
    s.DN = listing.read_string_field();
    if (is_frame_picture(s.DN)) add_frame_picture(s, playlist);
  }
  listing.close();
  if (!playlist.close()) playlist_not_created(s);
  if (s.BILDNUMMER == -1) {
    fail(s, {"Fehler: keine *.bmp-Dateien gefunden !", "Error : no *.bmp files found !"});
  }
  if (s.ANZAHL_PL_EINTRAEGE > kMostEntries) too_many_entries(s);
}

void print_count_line(State& s, float count, std::string_view text) {
  s.console.print_items_line({common::number_text(count) + " ", text});
}

void print_success(State& s) {
  s.console.line_end();
  s.console.print_line("Playlist erstellt. ");
  print_count_line(s, s.BILDNUMMER + 1, "bmp-Dateien gefunden, ");
  print_count_line(s, s.ANZAHL_PL_EINTRAEGE, "Playlisteintraege erzeugt.");
  s.console.line_end();
  s.console.print_line("Playlist created. ");
  print_count_line(s, s.BILDNUMMER + 1, "bmp files found, ");
  print_count_line(s, s.ANZAHL_PL_EINTRAEGE, "playlist entries created.");
}

[[noreturn]] void ende(State& s) {
  common::run_command("del dir.txt");
  s.console.line_end();
  s.console.print_lines({"Dieses Fenster kann nun geschlossen werden.", "This window can now be closed."});
  s.console.next_key();
  s.console.end_program();
}

}  // namespace

void run(common::Console& console) {
  State s(console);
  console.set_title("Listquill");
  s.listed = common::run_command("dir /b > dir.txt");
  s.BILDNUMMER = -1;
  console.print_lines({"Listquill - erstellt playlist.txt aus nummerierten .bmp-Dateien.",
                        "Listquill - makes playlist.txt from numbered .bmp files."});
  try {
    make_playlist(s);
    print_success(s);
  } catch (const Stop&) {
  }
  ende(s);
}

}  // namespace listquill
