// Dialogue helpers of the main procedure, declared here until their own
// header is in place.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "reelstow/state.h"

namespace reelstow {

/// The one-key question: the first key of `allowed`, not echoed.
std::string one_key_question(State& s, std::initializer_list<std::string_view> allowed);
/// C64FARBPALETTE: the colour chooser row.
void c64_farbpalette(State& s);

}  // namespace reelstow
