// The line entry of a number, a text or a whole line, with echo, Backspace
// and Tab, refusing every keystroke that would make the entry invalid; and
// the typed questions built on it.
#pragma once

#include <string>
#include <string_view>

#include "common/console.h"

namespace common {

/// Number entry: the value part must stay a valid number after every
/// keystroke; the value is rounded to a 32-bit float. Ends with a line end.
float enter_number(Console& console);
/// Text entry: no comma outside a quoted part; blanks at either end kept.
std::string enter_text(Console& console);
/// Whole-line entry: every character taken as typed.
std::string enter_whole_line(Console& console);

/// Numeric question: prints `prompt` (print prompt) and "? ", reads a number
/// entry, and asks again on the next line until the number lies in [low, high].
float numeric_question(Console& console, std::string_view prompt, float low, float high);
/// Text question: prints `prompt` and "? ", then a text entry.
std::string text_question(Console& console, std::string_view prompt);
/// Whole-line question: prints `prompt` and ": ", then a whole-line entry.
std::string line_question(Console& console, std::string_view prompt);

}  // namespace common
