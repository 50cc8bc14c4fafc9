#include "reelstow/steps.h"

namespace reelstow {

void wav_check(State&) {}

}  // namespace reelstow
