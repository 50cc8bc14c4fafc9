#include "reelstow/steps.h"

namespace reelstow {

void output_name(State&) {}
void image_creation(State&) {}
void header_step(State&) {}

}  // namespace reelstow
