/*
 * Puts the steps' questions, messages and stops on the console held in State. start_up remaps the
 * colours first; banner_and_language then fills SPRACHE, which print_lines reads, so the language
 * question has to come before any bilingual output. Key questions loop until an accepted key
 * arrives, so callers never handle a wrong one. A stop leaves by exception, while ende waits for a
 * last key before it ends the program.
 */
#include "reelstow/dialogue.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "common/number_text.h"
#include "reelstow/steps.h"

namespace reelstow {
namespace {

struct Rgb {
  int red, green, blue;
};

/// The RGB values that make a C64 colour number look as on the C64.
constexpr std::array<Rgb, 16> kC64Palette{{{0, 0, 0},
                                           {255, 255, 255},
                                           {129, 51, 56},
                                           {117, 206, 200},
                                           {142, 60, 151},
                                           {86, 172, 77},
                                           {46, 44, 155},
                                           {237, 241, 113},
                                           {142, 80, 41},
                                           {85, 56, 0},
                                           {196, 108, 113},
                                           {74, 74, 74},
                                           {123, 123, 123},
                                           {169, 255, 159},
                                           {112, 109, 235},
                                           {178, 178, 178}}};

constexpr int kTextColour = 15;
constexpr char kFullBlock = static_cast<char>(219);

}  // namespace

void start_up(State& s) {
  s.console.set_title("Reelstow");
  // The table index is the console colour number, so colour 2 becomes 129, 51, 56 and text colour
  // 15 a light grey of 178.
  for (int colour = 0; colour < 16; ++colour) {
    const Rgb& c = kC64Palette[static_cast<std::size_t>(colour)];
    s.console.set_palette(colour, common::Window::rgb(c.red, c.green, c.blue));
  }
  s.console.set_text_colour(kTextColour);
}

void banner_and_language(State& s) {
  s.console.print_line("Reelstow - REU-Videos aus Koala-Bildern / REU videos from Koala pictures");
  s.console.print_line("Bitte D fuer Deutsch oder E fuer Englisch druecken.");
  s.console.print_line("Please press D for Deutsch or E for English.");
  // Emptied first, since the loop below runs only while no language is set.
  s.SPRACHE.clear();
  const common::Console::Statement question(s.console);
  while (s.SPRACHE.empty()) {
    s.S = s.console.next_key();
    if (s.S == "D" || s.S == "d") s.SPRACHE = "de";
    if (s.S == "E" || s.S == "e") s.SPRACHE = "en";
  }
}

std::string one_key_question(State& s, std::initializer_list<std::string_view> allowed) {
  // One statement, however many keys it drops.
  const common::Console::Statement question(s.console);
  for (;;) {
    std::string key = s.console.next_key();
    // Keys are compared whole and by case, so callers list both "n" and "N". An empty list would
    // never return.
    if (std::find(allowed.begin(), allowed.end(), key) != allowed.end()) return key;
  }
}

float yes_no_question(State& s) {
  s.A = one_key_question(s, {"j", "J", "y", "Y", "n", "N"});
  // Testing two keys is enough, because the question lets only six through: "J" gives 1, "n" gives
  // 0.
  return (s.A == "n" || s.A == "N") ? 0.0f : 1.0f;
}

void print_lines(State& s, std::initializer_list<std::string_view> german,
                 std::initializer_list<std::string_view> english) {
  // Anything but exactly "de" selects English, also a SPRACHE that is still empty.
  s.console.print_lines(s.SPRACHE == "de" ? german : english);
}

// Only informs and returns, so the run goes on, unlike after stop_run.
void tell_unwritable_reuse_file(State& s, const std::string& name, std::string_view german_still,
                                std::string_view english_still) {
  s.console.print_line(name + std::string(s.say(" kann nicht geschrieben werden.", " cannot be written.")));
  s.console.print_line(s.say(german_still, english_still));
}

void stop_run(State& s, std::initializer_list<std::string_view> lines) {
  s.console.print_lines(lines);
  // Unwinds through the calling steps, so nothing after a stop_run call is reached.
  throw EndRun{};
}

void c64_farbpalette(State& s) {
  for (std::int64_t colour = 0; colour < 16; ++colour) {
    s.console.set_text_colour(kTextColour);
    // Two characters for each number, " 7" as well as "15", keep the blocks evenly spaced.
    s.console.print_item(common::last_two_characters(common::number_text(colour)));
    // The last pass sets 15, which equals kTextColour, so no reset follows the loop. Another order
    // or range would need one.
    s.console.set_text_colour(static_cast<int>(colour));
    s.console.print_item(std::string{kFullBlock, kFullBlock, ' '});
  }
  s.console.line_end();
}

void ende(State& s) {
  s.console.line_end();
  s.console.print_line(s.say("Dieses Fenster kann nun geschlossen werden.", "You can close this window now."));
  // Holds the closing message on screen; which key comes does not matter.
  s.console.next_key();
  s.console.end_program();
}

}  // namespace reelstow
