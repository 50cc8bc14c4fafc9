#include "reelstow/steps.h"

namespace reelstow {

void audio_target_and_variants(State&) {}
void completion(State& s) { s.image.reset(); }

}  // namespace reelstow
