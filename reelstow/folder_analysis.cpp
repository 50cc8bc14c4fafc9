#include "reelstow/steps.h"

namespace reelstow {

void folder_analysis(State&) {}
void playlist_reading(State&) {}

}  // namespace reelstow
