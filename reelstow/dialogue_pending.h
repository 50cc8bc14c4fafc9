// The dialogue questions the chapter step uses, until the dialogue header lands.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "reelstow/state.h"

namespace reelstow {

/// Yes/no question: stores the key in A; 1 for yes, 0 for no.
float yes_no_question(State& s);
/// One-key question: waits for one of the allowed keys and returns it.
std::string one_key_question(State& s, std::initializer_list<std::string_view> allowed);

}  // namespace reelstow
