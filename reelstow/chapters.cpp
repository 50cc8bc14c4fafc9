#include "reelstow/steps.h"

namespace reelstow {

void chapters(State&) {}
void audio_jump_marks(State&) {}

}  // namespace reelstow
