// What every step does the same way: the one-key question, the yes/no
// question, the message for a reuse file that cannot be written, the stop and
// the colour chooser row.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "reelstow/state.h"

namespace reelstow {

/// Waits for one of the allowed keys, dropping every other key unechoed; returns it.
std::string one_key_question(State& s, std::initializer_list<std::string_view> allowed);
/// A one-key question on j, J, y, Y, n, N in either language; the key goes
/// into A. Returns 0 for n and N, 1 for the others.
float yes_no_question(State& s);
/// Prints the German or the English lines, by SPRACHE.
void print_lines(State& s, std::initializer_list<std::string_view> german,
                 std::initializer_list<std::string_view> english);
/// Tells that a reuse file (infoscreen.txt, chapters.txt ...) cannot be
/// written, and the line that says what still goes into the image.
void tell_unwritable_reuse_file(State& s, const std::string& name, std::string_view german_still,
                                std::string_view english_still);
/// A stop: prints its lines and goes on at ENDE (throws EndRun).
[[noreturn]] void stop_run(State& s, std::initializer_list<std::string_view> lines);
/// C64FARBPALETTE: the colour chooser row, " 0" to "15" each followed by two
/// blocks in that colour; ends the line in colour 15.
void c64_farbpalette(State& s);

}  // namespace reelstow
