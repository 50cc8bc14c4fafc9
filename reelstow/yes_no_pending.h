// The yes/no question of the dialogue, until the dialogue header lands.
#pragma once

#include "reelstow/state.h"

namespace reelstow {

/// Yes/no question: waits for j, J, y, Y, n or N, stores the key in A;
/// 1 for yes, 0 for no.
float yes_no_question(State& s);

}  // namespace reelstow
