// The playback settings: the place of the audio track behind the pictures
// and its fit check, then the speed, the end-of-video behaviour, the audio
// behaviour and the border colour that the C64 player uses.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "common/line_entry.h"
#include "common/number_text.h"
#include "reelstow/dialogue.h"
#include "reelstow/reu_image.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

// Each rate is 50 divided by the number before it, so 3 gives 16.7 and 8 gives 6.25. The 2 is left
// out here because only one picture format allows it.
constexpr std::array<std::string_view, 9> kSpeedExamples{
    "  3... 16.7 fps", "  4... 12.5 fps", "  5... 10.0 fps", "  6... 8.33 fps", "  7... 7.14 fps",
    "  8... 6.25 fps", " 50... 1.00 fps",
    "150... 0.33 fps", "250... 0.20 fps"};

/// Prints an empty line and the lines of a menu in the current language.
void print_menu(State& s, std::initializer_list<std::string_view> german,
                std::initializer_list<std::string_view> english) {
  s.console.line_end();
  print_lines(s, german, english);
}

/// The value of a digit key.
float digit_value(const std::string& key) { return static_cast<float>(key[0] - '0'); }

}  // namespace

// Runs after the picture transfer, when BILDSTART is the first address behind the last picture.
// Stops the run if the track does not fit.
void audio_space_check(State& s) {
  // Rounds up to the next multiple of 256: 1000 becomes 1024, while 1024 stays 1024.
  s.WAVPOS = (s.BILDSTART + 255) / 256 * 256;
  // The transfer cancels once BILDSTART passes the last image address, so this can drop to 0 but
  // not below. A track that fills the space exactly still passes.
  s.FREIERSPEICHER = static_cast<std::int32_t>(kImageSize - s.WAVPOS);
  // Pictures that end in the last 256 bytes leave the track no address that
  // the 24-bit field of the AUDIO record can hold, even for an empty track.
  if (s.WAV_LAENGE <= s.FREIERSPEICHER && s.WAVPOS < kImageSize) return;
  // The image already holds the pictures, so it has to be removed before stop_run ends the run.
  s.console.clear();
  close_and_delete_image(s);
  stop_run(s, {s.say("Daten (Bild und Ton) zu gross. Konvertierung nicht moeglich!",
                     "Data size (video and audio) too big. Conversion not possible!"),
               s.say("Bitte weniger Bilder oder eine kuerzere wav-Datei nutzen.",
                     "Please use fewer images or a shorter wav file.")});
}

// Needs BILDTYP from the picture format question, since format 4 lowers the smallest speed from 3
// to 2.
void playback_speed_question(State& s) {
  s.console.line_end();
  s.console.print_line(s.say("Mit welcher Geschwindigkeit soll das Video abgespielt werden ?",
                             "At which speed should the video be played ?"));
  if (s.BILDTYP == "4") s.console.print_line("  2... 25.0 fps");
  for (std::string_view line : kSpeedExamples) s.console.print_line(line);
  s.console.line_end();
  // Kept as text because it goes into the prompt as it stands and is turned into a number for the
  // lower limit.
  s.GESCHWINDIGKEIT_MIN = std::string(1, s.BILDTYP == "4" ? '2' : '3');
  std::string prompt(s.say("Geschwindigkeit (", "Speed ("));
  prompt.append(s.GESCHWINDIGKEIT_MIN).append("-255) ");
  const auto minimum = static_cast<float>(common::text_number(s.GESCHWINDIGKEIT_MIN));
  // The upper limit is what the one speed byte of the VIDEO record can hold. The lower limit keeps
  // the value above 0, which the info screen relies on when it divides 50 by it.
  s.GESCHWINDIGKEIT = common::numeric_question(s.console, prompt, minimum, 255);
}

void end_of_video_question(State& s) {
  print_menu(s,
             {"Was soll geschehen, wenn der Player das Ende des Videos erreicht hat ?",
              "  1 Video neu starten (Standard)", "  2 zurueck zum Infoscreen sofern vorhanden, sonst Neustart",
              "  3 Video anhalten (letzes Bild bleibt dauerhaft angezeigt)"},
             {"What do you want to happen if the player reaches the end of the video ?",
              "  1 restart video (default)", "  2 return to the info screen if available, if not video restarts",
              "  3 stop video (last frame keeps beeing displayed)"});
  // The answer becomes two header fields, VERHALTEN_VIDEO and VERHALTEN_STOP_ENDE: key 1 gives 0
  // and 0, key 2 gives 2 and 1, key 3 gives 2 and 0.
  s.OPTION_VIDEO = digit_value(one_key_question(s, {"1", "2", "3"}));
  s.VERHALTEN_VIDEO = s.OPTION_VIDEO == 1 ? 0 : 2;
  s.VERHALTEN_STOP_ENDE = s.OPTION_VIDEO == 2 ? 1 : 0;
}

// Has to follow end_of_video_question, whose VERHALTEN_VIDEO decides whether the restart question
// is asked. Without a WAV file nothing is asked and both fields stay 0.
void audio_behaviour_questions(State& s) {
  s.VERHALTEN_AUDIO_VIDEONEUSTART = 0;
  s.VERHALTEN_AUDIO_SAMPLEENDE = 0;
  if (s.WAV_GEFUNDEN != 1) return;
  if (s.VERHALTEN_VIDEO == 0) {
    print_menu(s,
               {"Wie soll sich der Ton bei einem Videoneustart verhalten ?", "  1 Ton neu starten (Standard)",
                "  2 Ton weiter abspielen ohne Neustart"},
               {"What should happen to the audio if the video restarts ?", "  1 restart audio (default)",
                "  2 continue audio playback without restart"});
    // Key 1 is stored as 0, the same as the preset value, and key 2 as 1.
    s.VERHALTEN_AUDIO_VIDEONEUSTART = digit_value(one_key_question(s, {"1", "2"})) - 1;
  }
  print_menu(s,
             {"Was soll geschehen, wenn der Player das Ende der Tonspur erreicht hat ?", "  1 Tonspur neu starten",
              "  2 Ton ausschalten (Standard)"},
             {"What do you want to happen if the player reaches the end of the audio track ?",
              "  1 restart audio track", "  2 turn off audio (default)"});
  // Here the default named in the menu is key 2, stored as 1; key 1 is stored as 0 and restarts
  // the track.
  s.VERHALTEN_AUDIO_SAMPLEENDE = digit_value(one_key_question(s, {"1", "2"})) - 1;
}

void border_colour_question(State& s) {
  s.console.line_end();
  c64_farbpalette(s);
  s.console.line_end();
  // The colour fills the upper four bits of a VIDEO record byte, so it must not exceed 15.
  s.RAHMENFARBE = common::numeric_question(
      s.console, s.say("Rahmenfarbe waehrend der Videowiedergabe (0-15) ", "Border color during video playback (0-15) "),
      0, 15);
}

}  // namespace reelstow
