#include <algorithm>
#include <string>
#include <string_view>

#include "common/command_shell.h"
#include "common/errors.h"
#include "common/file_operations.h"
#include "common/number_text.h"
#include "common/text_reader.h"
#include "reelstow/dialogue.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

constexpr float kMostPictures = 3000;
constexpr float kMostPlaylistEntries = 65535;

/// Names are told apart by their last four characters, compared exactly.
bool ends_with(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

[[noreturn]] void listing_unreadable(State& s) {
  stop_run(s, {s.say("Die Ordnerliste dir.txt konnte nicht erstellt oder gelesen werden!",
                      "The folder listing dir.txt could not be made or read!"),
                s.say("Videodatei kann nicht erstellt werden.", "Video file cannot be created.")});
}

/// Takes one name of the listing: a Koala picture, a WAV file, or neither.
void take_name(State& s, const std::string& DN) {
  if (ends_with(DN, ".kla")) {
    s.ANZAHL_KLA += 1;
    s.KLA_NAME[static_cast<std::size_t>(s.ANZAHL_KLA)] = DN;
  }
  if (ends_with(DN, ".wav")) {
    s.WAV_GEFUNDEN = 1;
    s.WAV_NAME = DN;
  }
}

/// Reads dir.txt name by name until its end or the 3000th Koala name. A
/// listing that was not written in full is never read: a dir.txt left from
/// an earlier run would name other pictures.
void read_listing(State& s, bool listed) {
  if (!listed || !common::file_exists("dir.txt")) listing_unreadable(s);
  common::CaughtErrors unreadable;
  common::TextReader listing("dir.txt");
  if (unreadable.any()) listing_unreadable(s);
  while (!listing.at_end() && s.ANZAHL_KLA < kMostPictures) {
    const std::string DN = listing.read_string_field();
    if (unreadable.any()) listing_unreadable(s);
    take_name(s, DN);
  }
  listing.close();
}

void print_pictures_found(State& s) {
  s.console.print_item(common::number_text(s.ANZAHL_KLA) + " ");
  s.console.print_item(s.say(".kla-Dateien wurden gefunden.", ".kla files found."));
  s.console.line_end();
  if (s.WAV_GEFUNDEN == 1) {
    s.console.print_item(s.say(" wav-Datei ", " wav file "));
    s.console.print_item(s.WAV_NAME);
    s.console.print_item(s.say(" gefunden.", " found."));
    s.console.line_end();
  } else {
    s.console.print_line(s.say(" Keine wav-Datei gefunden.", " No wav files found."));
  }
}

/// One entry of playlist.txt into `entry`. False at the end of the list:
/// nothing but blanks is left (an empty playlist included), or the file
/// could not be opened.
bool read_entry(common::TextReader& playlist, float& entry) {
  if (!playlist.is_open()) return false;
  common::CaughtErrors end_of_list({common::kInputPastEndOfFile});
  entry = playlist.read_float_field();
  return !end_of_list.any();
}

/// PLAYLIST_ZU_LANG: more than 65535 entries stop the run.
[[noreturn]] void playlist_too_long(State& s, common::TextReader& playlist) {
  playlist.close();
  s.console.line_end();
  stop_run(s, {s.say("Playlist darf nicht mehr als 65535 Eintraege haben!",
                      "Playlist must not have more than 65535 entrys!")});
}

/// Reads every entry of playlist.txt; returns the largest (PL_MAX, from 0).
/// The count is raised and tested before each read, so anything after the
/// 65535th entry, trailing blanks too, makes the playlist too long.
float read_playlist(State& s, const std::string& DATEI) {
  float PL_MAX = 0;
  s.ANZAHL_PL_EINTRAEGE = 0;
  common::TextReader playlist(DATEI);
  for (;;) {
    s.ANZAHL_PL_EINTRAEGE += 1;
    if (s.ANZAHL_PL_EINTRAEGE > kMostPlaylistEntries) playlist_too_long(s, playlist);
    float entry = 0;
    if (!read_entry(playlist, entry)) {
      s.ANZAHL_PL_EINTRAEGE -= 1;
      break;
    }
    s.PLAYLIST[static_cast<std::size_t>(s.ANZAHL_PL_EINTRAEGE)] = entry;
    PL_MAX = std::max(PL_MAX, entry);
    if (playlist.at_end()) break;
  }
  playlist.close();
  return PL_MAX;
}

/// An empty playlist would give an image without frames: stop before any image exists.
void refuse_empty_playlist(State& s) {
  if (s.ANZAHL_PL_EINTRAEGE > 0) return;
  s.console.line_end();
  stop_run(s, {s.say("Die Playlist enthaelt keine Eintraege!", "Playlist contains no entries!"),
                s.say("Videodatei kann nicht erstellt werden.", "Video file cannot be created.")});
}

void identity_playlist(State& s) {
  s.ANZAHL_PL_EINTRAEGE = s.ANZAHL_KLA;
  for (s.I = 1; s.I <= s.ANZAHL_KLA; s.I += 1) s.PLAYLIST[static_cast<std::size_t>(s.I)] = s.I - 1;
  s.PLAYLIST_VORH = 0;
  s.console.print_line(s.say(" Keine Playlist gefunden.", " No playlist found."));
}

}  // namespace

void folder_analysis(State& s) {
  s.console.print_line(s.say("Dateien werden analysiert. Bitte warten.", "Files are beeing analyzed. Please wait."));
  s.console.refresh();
  const bool listed = common::run_command("dir /b > dir.txt");
  s.ANZAHL_KLA = 0;
  s.WAV_GEFUNDEN = 0;
  s.ANZAHL_METAZEILEN = 5;
  read_listing(s, listed);
  if (s.ANZAHL_KLA == 0) {
    stop_run(s, {s.say("Keine Koala-Bilder im Ordner gefunden! Videodatei kann nicht erstellt werden.",
                        "No Koala images found in the folder! Video file cannot be created.")});
  }
  print_pictures_found(s);
}

void playlist_reading(State& s) {
  const std::string DATEI = "playlist.txt";
  float PL_MAX = 0;
  if (common::file_exists(DATEI)) {
    PL_MAX = read_playlist(s, DATEI);
    refuse_empty_playlist(s);
    s.PLAYLIST_VORH = 1;
    s.console.print_item(common::number_text(s.ANZAHL_PL_EINTRAEGE) + " ");
    s.console.print_item(s.say("Playlisteintraege gefunden.", "playlist entries found."));
    s.console.line_end();
  } else {
    identity_playlist(s);
  }
  if (PL_MAX > s.ANZAHL_KLA - 1) {
    s.console.line_end();
    stop_run(s, {s.say("In der Playlist existieren hoehere Bildnummern als Koalabilder gefunden wurden!",
                        "Playlist contains image numbers higher than the number of koala images found!"),
                  s.say("Videodatei kann nicht erstellt werden.", "Video file cannot be created.")});
  }
}

}  // namespace reelstow
