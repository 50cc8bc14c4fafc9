// Reelstow as a user meets it: the built program in a real terminal (tmux),
// through every question of a video with audio, an info screen, chapters and
// audio jump marks, made for all three audio targets; then every output file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "reelstow/audio_tables.h"
#include "reelstow/screen_codes.h"
#include "support/playback_fixture.h"
#include "support/temp_folder.h"
#include "support/tmux_session.h"

namespace {

using namespace std::string_literals;
using testing_support::read_file;
using testing_support::TmuxSession;

// The expected texts and header bytes also spell this count out as literals, such as " 5 Bilder",
// the chapter range ( 0 - 4 ) and the video length, so a change here has to be carried into them.
constexpr int kPictures = 5;
// 2^24 bytes, so the three-byte positions in the header and the index can reach every offset.
constexpr std::uint32_t kImageSize = 16777216;
// Six header records, five index entries: info screen, chapter area and pictures follow.
constexpr std::uint32_t kInfoScreenStart = 96 + 4 * kPictures;
// The info screen is 25 rows of 40 bytes from 116, so this is 1116, written as 0x45C in header();
// the video follows at 1180, or 0x49C.
constexpr std::uint32_t kChapterStart = kInfoScreenStart + 1000;
constexpr std::uint32_t kVideoStart = kChapterStart + 64;
constexpr std::uint32_t kVideoEnd = kVideoStart + kPictures * 9500;
// Rounded up to a multiple of 256 because chapter_area() stores audio positions as page numbers.
// The video ends at 48680, so the track starts at 48896, page 191, with 216 bytes of padding
// between them.
constexpr std::uint32_t kWavPos = (kVideoEnd + 255) / 256 * 256;

const std::string kTitle = "Sinuston 440 Hz - drei Sekunden";  // 31 characters: fills row 2
const std::string kAuthor = "Reel Maker";
const std::string kDate = "2024-05-01";
// The list has to keep ten entries: they fill the ten text rows of the screen, and chapter_turns()
// waits for the echo of the tenth. The empty third entry tries a line skipped with Enter alone.
const std::vector<std::string> kInfoLines = {
    "Erzeugt mit sox: acht Bit mono 11700 Hz",  // 39 characters: fills its row
    "Zweite Zeile", "", "Vierte Zeile", "5", "6", "7", "8", "9", "Zehnte Zeile"};

/// One question of the dialogue: the last lines the window shows while it
/// waits, and the answer (typed and ended with Enter, or one key).
struct Turn {
  std::string screen;
  std::string answer;
  // True sends the answer through types(), false through keys(). A single key is not checked when
  // sent; if it gets lost, the wait for the next turn's screen fails.
  bool typed;
};

// Writes the lowest width bytes of value, most significant first, so be(48896, 3) gives 00 BF 00.
// Higher bytes are dropped without notice, and width may be at most 4, as a 32-bit value cannot be
// shifted further.
std::string be(std::uint32_t value, int width) {
  std::string bytes;
  for (int shift = 8 * (width - 1); shift >= 0; shift -= 8) bytes += static_cast<char>((value >> shift) & 0xFF);
  return bytes;
}

/// A number of one or two digits as two characters, " 1" to "16".
std::string two_digits(std::size_t n) { return (n < 10 ? " " : "") + std::to_string(n); }

// Each colour takes five columns: two for the number, two blocks and a space. Sixteen of them make
// 80 columns, though the string has more bytes, since a block is three bytes in UTF-8.
std::string colour_chooser_row() {
  std::string row;
  for (std::size_t c = 0; c < 16; ++c) row += two_digits(c) + "\u2588\u2588 ";
  return row;
}

/// The WAV data of a sox file: the bytes behind the first "data" tag and its size.
std::string wav_samples(const std::string& wav) {
  // The search starts behind the 12 bytes of the RIFF header and finds the tag wherever other
  // chunks put it. Without a tag the result is empty, and the test stops at its check of the track
  // length.
  const std::size_t tag = wav.find("data", 12);
  if (tag == std::string::npos) return {};
  // The size is little-endian: 1C 89 00 00 is 35100. The bytes are made unsigned first so that
  // values from 0x80 up do not turn negative, and the top one is widened to 32 unsigned bits
  // before its shift by 24.
  const std::uint32_t size = static_cast<std::uint8_t>(wav[tag + 4]) | static_cast<std::uint8_t>(wav[tag + 5]) << 8 |
                             static_cast<std::uint8_t>(wav[tag + 6]) << 16 |
                             static_cast<std::uint32_t>(static_cast<std::uint8_t>(wav[tag + 7])) << 24;
  return wav.substr(tag + 8, size);
}

// Continues from the "j" that ends the opening turns in dialogue(). Each screen includes the echo
// of the answer before it, so a turn matches only once that answer has arrived. The border colour
// 16 lies just outside 0-15 and has to bring the same question again.
std::vector<Turn> info_screen_turns() {
  std::vector<Turn> turns = {
      {"Moechtest du einen Infoscreen vor dem Video anzeigen lassen (j/n) ?\n\n"
       "Rahmenfarbe des Infoscreens (0-15) ?",
       "16", true},
      {"Rahmenfarbe des Infoscreens (0-15) ? 16\nRahmenfarbe des Infoscreens (0-15) ?", "11", true},
      {"Rahmenfarbe des Infoscreens (0-15) ? 11\nHintergrundfarbe des Infoscreens (0-15) ?", "0", true},
      {"Hintergrundfarbe des Infoscreens (0-15) ? 0\nTextfarbe des Infoscreens (0-15) ?", "1", true},
      {"Textfarbe des Infoscreens (0-15) ? 1\n\n         <------ max. 31 Zeichen ------>\n Titel :", kTitle, true},
      {" Titel : " + kTitle + "\n Author:", kAuthor, true},
      {" Author: " + kAuthor + "\n Datum :", kDate, true},
      {" Datum : " + kDate +
           "\n\nInfotext: max. 10 Zeilen zu je 39 Zeichen (sieht besser aus, wenn man nur 38\n"
           "verwendet). Nicht benoetigte Zeilen koennen einfach mit der Enter-Taste\n"
           "uebersprungen und damit leer gelassen werden.\n"
           "          <---------- max. 39 Zeichen ---------->\nZeile  1:",
       kInfoLines[0], true}};
  for (std::size_t i = 1; i < kInfoLines.size(); ++i)
    turns.push_back({"Zeile " + two_digits(i) + ": " + kInfoLines[i - 1] + "\nZeile " + two_digits(i + 1) + ":",
                     kInfoLines[i], true});
  return turns;
}

// Has to follow info_screen_turns(), because the first screen holds the echo of its last line. One
// entry in each list is refused and asked again: picture 0 a second time, which does not ascend,
// and sample 256. The accepted values are 0, 2, 3 and 0, 11700, 23400, which chapter_area() and
// the text files expect.
std::vector<Turn> chapter_turns(std::size_t samples) {
  return {
      {"Zeile 10: " + kInfoLines[9] + "\n\nMoechtest du Kapitel im Video haben (j/n) ?", "j", false},
      {"Moechtest du Kapitel im Video haben (j/n) ?\n\nEs koennen bis zu 16 Kapitel angelegt werden.\n"
       "Eingabe der Bildnummer, bei der das Kapitel starten soll ( 0 - 4 )\n"
       "Die Bildnummern muessen in aufsteigender Reihenfolge eingegeben werden.\n"
       "e fuer Ende der Eingaben\n\nKapitel  1 ?",
       "0", true},
      {"Kapitel  1 ? 0\nKapitel  2 ?", "0", true},
      {"Kapitel  2 ? 0\nUngueltige Eingabe\nKapitel  2 ?", "2", true},
      {"Ungueltige Eingabe\nKapitel  2 ? 2\nKapitel  3 ?", "3", true},
      {"Kapitel  3 ? 3\nKapitel  4 ?", "e", true},
      {"Kapitel  4 ? e\n\nWorauf soll sich das Abspielverhalten (Neustart des Videos)\nbeziehen ?\n"
       "  1 gesamtes Video\n  2 aktuell abgespieltes Kapitel",
       "2", false},
      {"  2 aktuell abgespieltes Kapitel\n\n"
       "Moechtest du Sprungziele fuer den Ton fuer die Kapitel hinzufuegen (j/n) ?\n"
       "Dies ist nur noetig, wenn in den Kapiteln die Tonspuren eine andere Laenge\nhaben als die Bildspuren.",
       "j", false},
      {"haben als die Bildspuren.\n\nEingabe der Samplenr., an dem der Ton des Kapitels starten soll ( 0 - " +
           std::to_string(samples - 1) +
           " )\nDie Samplenummern muessen in aufsteigender Reihenfolge eingegeben werden.\n\nKapitel  1 ?",
       "0", true},
      {"Kapitel  1 ? 0\nKapitel  2 ?", "256", true},
      {"Kapitel  2 ? 256\nUngueltige Eingabe\nKapitel  2 ?", "11700", true},
      {"Ungueltige Eingabe\nKapitel  2 ? 11700\nKapitel  3 ?", "23400", true},
      {"Kapitel  3 ? 23400\n\nIn welches Format soll die Tonspur konvertiert werden ?\n"
       "  1... Mahoney fuer SID 6581\n  2... Mahoney fuer SID 8580\n"
       "  3... Linear  fuer FPGASID / Ultimate Audio (UA)\n\n"
       "  4... Mahoney fuer SID 6581+8580 (erzeugt 2 Dateien)\n"
       "  5... Mahoney fuer SID 6581+8580 und Linear fuer FPGASID/UA (erzeugt 3 Dateien)",
       "5", false}};
}

/// Every question of the German run in its order, with its answer.
std::vector<Turn> dialogue(std::size_t samples) {
  // Several answers come back in the expected files: "film" in their names, speed 4 as 12.5 fps on
  // the info screen, and the restart and track end choices in byte 87. Speed 2 is below the range
  // and is asked again.
  std::vector<Turn> turns = {
      {"Please press D for Deutsch or E for English.", "d", false},
      {"Dateien werden analysiert. Bitte warten.\n 5 .kla-Dateien wurden gefunden.\n"
       " wav-Datei clip.wav gefunden.\n Keine Playlist gefunden.\n\n"
       "Dateiname des Vandorelixs (ohne .reu-Endung) ?",
       "film", true},
      {"Dateiname des Vandorelixs (ohne .reu-Endung) ? film\n\nWelches Bildformat hat das Video ?\n"
       "  1... 320x200 (16:10)\n  2... 320x184 (16:9)\n  3... 256x192 (4:3)\n  4... 320x136 (2,35:1)",
       "1", false},
      {"Bilder werden in die reu-Datei geschrieben. Bitte warten.\n 5 Bilder wurden in die REU-Datei geschrieben.\n\n"
       "Mit welcher Geschwindigkeit soll das Video abgespielt werden ?\n"
       "  3... 16.7 fps\n  4... 12.5 fps\n  5... 10.0 fps\n  6... 8.33 fps\n  7... 7.14 fps\n"
       "  8... 6.25 fps\n 50... 1.00 fps\n150... 0.33 fps\n250... 0.20 fps\n\nGeschwindigkeit (3-255) ?",
       "2", true},
      {"Geschwindigkeit (3-255) ? 2\nGeschwindigkeit (3-255) ?", "4", true},
      {"Geschwindigkeit (3-255) ? 4\n\nWas soll geschehen, wenn der Player das Ende des Videos erreicht hat ?\n"
       "  1 Video neu starten (Standard)\n  2 zurueck zum Infoscreen sofern vorhanden, sonst Neustart\n"
       "  3 Video anhalten (letzes Bild bleibt dauerhaft angezeigt)",
       "1", false},
      {"  3 Video anhalten (letzes Bild bleibt dauerhaft angezeigt)\n\n"
       "Wie soll sich der Ton bei einem Videoneustart verhalten ?\n"
       "  1 Ton neu starten (Standard)\n  2 Ton weiter abspielen ohne Neustart",
       "2", false},
      {"  2 Ton weiter abspielen ohne Neustart\n\n"
       "Was soll geschehen, wenn der Player das Ende der Tonspur erreicht hat ?\n"
       "  1 Tonspur neu starten\n  2 Ton ausschalten (Standard)",
       "1", false},
      {"  2 Ton ausschalten (Standard)\n\n" + colour_chooser_row() +
           "\n\nRahmenfarbe waehrend der Videowiedergabe (0-15) ?",
       "6", true},
      {"Rahmenfarbe waehrend der Videowiedergabe (0-15) ? 6\n\n"
       "Moechtest du einen Infoscreen vor dem Video anzeigen lassen (j/n) ?",
       "j", false}};
  // The order of the two parts matters, since each one begins on the screen the part before it
  // leaves.
  for (const std::vector<Turn>& part : {info_screen_turns(), chapter_turns(samples)})
    turns.insert(turns.end(), part.begin(), part.end());
  return turns;
}

/// What the window shows when all three files are made.
std::string completion(std::size_t samples) {
  std::string text = "  5... Mahoney fuer SID 6581+8580 und Linear fuer FPGASID/UA (erzeugt 3 Dateien)";
  // The suffixes stand in the order the files are made. Conversion gives one byte for each 8-bit
  // sample, so the sample count is also the byte count shown.
  for (const char* suffix : {"_6581", "_8580", "_FPGA_UA"})
    text += "\n\nkonvertiere Tonspur ...     " + std::to_string(samples) + " Bytes konvertiert\n\nDie Datei film" +
            suffix + ".reu kann nun mit\nmit Vandorelix v06 oder hoeher abgespielt werden.";
  return text + "\n\nDieses Fenster kann nun geschlossen werden.";
}

/// One variant file: its suffix, its conversion table, byte 87 and its label.
struct Variant {
  std::string suffix;
  void (*table)(reelstow::ConversionTable&);
  // With 16 for the restart choice and 0 for the track end, the rest is the target: 0x15 is 16 +
  // 5, 0x19 is 16 + 9 and 0x1F is 16 + 15.
  char audio_byte;
  // Exactly 21 characters, padded in front, because info_screen() overwrites 21 bytes with it.
  std::string label;
};

/// Byte 87: the audio plays on at a restart (16), the track restarts at its end (0), plus the target.
const std::vector<Variant> kVariants = {{"_6581", reelstow::TABELLE_6581, 0x15, "   Ton fuer: SID 6581"},
                                        {"_8580", reelstow::TABELLE_8580, 0x19, "   Ton fuer: SID 8580"},
                                        {"_FPGA_UA", reelstow::TABELLE_LINEAR, 0x1F, " Ton fuer: FPGASID/UA"}};

// Six records of 16 bytes, 96 in all. From INDEX on, each ends in a three-byte position and a
// three-byte length; for INDEX these are 0x60 and 0x14, the 20 bytes of five entries at 96. The
// audio length is rounded up to whole pages: 35100 samples would be stated as 35328.
std::string header(const Variant& variant, std::size_t samples) {
  const auto length = static_cast<std::uint32_t>(samples);
  // The s suffix keeps the zero bytes that would end a plain C string. The breaks between the
  // literals matter too: written in one piece, the C of CHAPTERS and the A of AUDIO would be read
  // as further hex digits of the escape before them.
  return "VANDORELIX06REU\x05"s
         "INDEX\0\0\x00\x05\0\x00\x00\x60\x00\x00\x14"
         "INFOSCR\x8B\x00\x01\x00\x00\x74\x00\x03\xE8"
         "CHAPTERS\x03\0\x00\x04\x5C\x00\x00\x40"
         "VIDEO\x00\x05\x04\x64\x04\x00\x04\x9C\x00\xB9\x8C"
         "AUDIO\0\0"s +
         variant.audio_byte + "\x48\xB7"s + be(kWavPos, 3) + be((length + 255) / 256 * 256, 3);
}

// Appending 40 spaces before the cut gives 40 characters for a text of any length; a longer one
// loses its end.
std::string info_row(const std::string& text) {
  return reelstow::ASCII2SCREENCODE((text + std::string(40, ' ')).substr(0, 40));
}

// Builds 25 rows of 40, the 1000 bytes the header states. The length reads 00:00 because five
// pictures at 12.5 fps last only 0.4 seconds.
std::string info_screen(const Variant& variant) {
  const std::string blank(40, ' ');
  std::string screen = blank + info_row(" Titel : " + kTitle) + info_row(" Author: " + kAuthor) +
                       info_row(" Datum : " + kDate) + info_row(" Laenge: 00:00") + info_row(" fps   : 12.5") +
                       info_row(" Bilder: 5") + info_row(" Format: 320x200 / 160x200 (16:10)") +
                       info_row(" Codec : Vandorelix v06 by Zolvarin") + std::string(40, '\x6F') + blank;
  for (const std::string& line : kInfoLines) screen += info_row(" " + line);
  screen += blank + std::string(40, '\x77') + info_row("  - druecke eine Taste zum Abspielen -  ") + blank;
  // Offset 178 is column 18 of the row that starts at 160, the one with the length, so the label
  // fills columns 18 to 38. As many bytes go in as come out, and the later rows stay in place.
  return screen.replace(178, 21, reelstow::ASCII2SCREENCODE(variant.label));
}

// Two tables of 16 two-byte slots, 64 bytes in all: the first pictures of the chapters, then the
// pages where their audio starts. Three slots are used in each and the rest are zero.
std::string chapter_area() {
  std::string pages;
  // The division drops the offset within the page. The marks 0, 11700 and 23400 become pages 191,
  // 236 and 282, stored as 00 BF, 00 EC and 01 1A.
  for (std::uint32_t mark : {0u, 11700u, 23400u}) pages += be((kWavPos + mark) / 256, 2);
  return "\x00\x00\x00\x02\x00\x03"s + std::string(26, '\0') + pages + std::string(26, '\0');
}

/// A Koala picture cut to the full 320x200 format: bitmap, screen memory, packed colours.
std::string cut_picture(int seed) {
  // Skips the two-byte load address and takes 8000 bytes of bitmap and 1000 of screen memory.
  std::string cut = testing_support::koala_picture(seed).substr(2, 9000);
  // Two colour values share a byte, cell i in the low half and cell i + 500 in the high half, so
  // 1000 cells take 500 bytes and a picture 9500. For seed 1 the first byte is 1 + 16 * 5, or
  // 0x51.
  for (int i = 0; i < 500; ++i) cut += static_cast<char>((seed + i) % 16 + 16 * ((seed + i + 500) % 16));
  return cut;
}

/// Equal byte runs, or the first offset where they part, with both bytes there.
::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
  if (actual == expected) return ::testing::AssertionSuccess();
  std::size_t at = 0;
  while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
  // If one run is just the beginning of the other, the loop stops at the shorter length, and that
  // side has no byte to show.
  auto byte = [](const std::string& run, std::size_t i) {
    return i < run.size() ? std::to_string(static_cast<std::uint8_t>(run[i])) : std::string("none");
  };
  return ::testing::AssertionFailure() << "bytes part at offset " << at << ": " << byte(actual, at) << " instead of "
                                       << byte(expected, at) << " (lengths " << actual.size() << " and "
                                       << expected.size() << ")";
}

void expect_variant_file(const Variant& variant, const std::string& samples) {
  SCOPED_TRACE("film" + variant.suffix + ".reu");
  const std::string image = read_file("film" + variant.suffix + ".reu");
  // A fatal check, since substr() throws when its start lies behind the end of a shorter file.
  ASSERT_EQ(image.size(), kImageSize);
  EXPECT_EQ(image.substr(0, 96), header(variant, samples.size()));
  for (int k = 0; k < kPictures; ++k) {
    // An index entry is the picture's three-byte position and its number. Picture 1 starts at 1180
    // + 9500 = 10680, so its entry is 00 29 B8 01.
    EXPECT_EQ(image.substr(96 + 4 * k, 4), be(kVideoStart + 9500 * k, 3) + static_cast<char>(k)) << "frame " << k;
    EXPECT_TRUE(same_bytes(image.substr(kVideoStart + 9500 * k, 9500), cut_picture(k))) << "picture " << k;
  }
  EXPECT_TRUE(same_bytes(image.substr(kInfoScreenStart, 1000), info_screen(variant))) << "info screen";
  EXPECT_EQ(image.substr(kChapterStart, 64), chapter_area());
  EXPECT_EQ(image.substr(kVideoEnd, kWavPos - kVideoEnd), std::string(kWavPos - kVideoEnd, '\0'));
  EXPECT_TRUE(same_bytes(image.substr(kWavPos, samples.size()), testing_support::table_bytes(variant.table, samples)))
      << "audio track";
  const std::size_t rest = kWavPos + samples.size();
  // Covers the rest of the last audio page as well as everything up to the end of the image.
  EXPECT_EQ(image.find_first_not_of('\0', rest), std::string::npos) << "a byte behind the audio track is not 0";
}

/// The rows of the terminal: the window's 25, the 24 of many terminal
/// emulators, and fewer: every question and its typed answer stay in sight.
class WholeDialogue : public ::testing::TestWithParam<int> {};

TEST_P(WholeDialogue, MakesAllThreeAudioTargetsThroughEveryQuestionInATerminal) {
  if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
  if (std::system("command -v sox >/dev/null 2>&1") != 0) GTEST_SKIP() << "sox is not installed";
  testing_support::TempFolder folder;
  testing_support::write_koala_pictures(kPictures);
  // Three seconds at 11700 Hz give 35100 samples of one byte each.
  ASSERT_EQ(std::system("sox -n -r 11700 -b 8 -e unsigned-integer -c 1 clip.wav synth 3 sine 440"), 0);
  const std::string samples = wav_samples(read_file("clip.wav"));
  // The last jump mark is sample 23400, so a shorter track would make the dialogue refuse an
  // answer that the turns expect it to accept.
  ASSERT_GT(samples.size(), 23400u + 256u) << "the jump marks need a longer track";
  // The link's target has to be an absolute path; a relative one would be looked up from the
  // temporary folder.
  std::filesystem::create_symlink(REELSTOW_BIN, "reelstow");
  {
    // The inner block ends the session before the output files are read.
    TmuxSession session(folder.path() + "/reelstow", GetParam());
    for (const Turn& turn : dialogue(samples.size())) {
      // A fatal check: after one wrong screen the later answers would go to the wrong questions.
      ASSERT_TRUE(session.asks(turn.screen));
      if (turn.typed) {
        ASSERT_TRUE(session.types(turn.answer));
      } else {
        session.keys(turn.answer);
      }
    }
    ASSERT_TRUE(session.asks(completion(samples.size())));
    session.keys("x");
    EXPECT_TRUE(session.ended()) << session.screen();
  }
  EXPECT_FALSE(testing_support::exists("film.reu")) << "the plain image stays beside its variant files";
  for (const Variant& variant : kVariants) expect_variant_file(variant, samples);
  std::string info_file = " Titel : " + kTitle + "\r\n Author: " + kAuthor + "\r\n Datum : " + kDate + "\r\n";
  for (const std::string& line : kInfoLines) info_file += line + "\r\n";
  EXPECT_EQ(read_file("infoscreen.txt"), info_file);
  // Only accepted entries are written, so neither the repeated 0 nor the closing "e" appears.
  EXPECT_EQ(read_file("chapters.txt"), " 0 \r\n 2 \r\n 3 \r\n");
  EXPECT_EQ(read_file("chapters_audio.txt"), " 0 \r\n 11700 \r\n 23400 \r\n");
}

INSTANTIATE_TEST_SUITE_P(EndToEnd, WholeDialogue, ::testing::Values(25, 24, 20),
                         [](const ::testing::TestParamInfo<int>& size) { return std::to_string(size.param) + "Rows"; });

}  // namespace
