#include "reelstow/steps.h"

namespace reelstow {

void picture_format_question(State&) {}
void picture_transfer(State&) {}
void frame_index(State&) {}

}  // namespace reelstow
