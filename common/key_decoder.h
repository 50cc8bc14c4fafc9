// Decodes the bytes a terminal sends for key presses into the keys of the
// key queue: UTF-8 characters become their code page 437 code, the escape
// sequences of xterm-compatible terminals (and of the Linux console) become
// code 0 with the PC BIOS scan code, as does Alt with a key of the main
// keyboard; Ctrl+C and Alt+F4 become the close request and Ctrl+Z the
// request to suspend the program; the markers around a paste say where it
// begins and ends. A pure function, apart from reading, so it tests without
// a terminal.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "common/key_queue.h"

namespace common {

/// Where a paste begins or ends (the terminal's bracketed paste: ESC [ 200 ~
/// and ESC [ 201 ~ around the pasted bytes): before keys[before].
struct PasteMark {
  std::size_t before = 0;
  bool starts = true;  ///< true where the paste begins, false where it ends
  bool operator==(const PasteMark&) const = default;
};

/// What a run of input bytes means.
struct DecodedInput {
  std::vector<Key> keys;       ///< the keys, in the order pressed
  std::vector<PasteMark> paste_marks;  ///< in order; the markers themselves are no keys
  bool close_request = false;  ///< Ctrl+C or Alt+F4 was pressed
  bool suspend_request = false;  ///< Ctrl+Z was pressed; it is no key
  std::size_t used = 0;        ///< bytes decoded; the rest begins an unfinished sequence
};

/// Decodes `bytes`. While more input may follow (`paused` false), an
/// unfinished escape sequence or UTF-8 character is left unused for the next
/// call; once the input has paused, a lone ESC is the Esc key and any other
/// unfinished sequence is dropped. ESC together with a printable character
/// is Alt with that key. Unknown sequences and bytes are dropped whole.
/// Both erase bytes, 8 (^H) and 127 (^?), are Backspace.
DecodedInput decode_keys(std::string_view bytes, bool paused);

}  // namespace common
