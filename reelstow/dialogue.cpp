#include "reelstow/steps.h"

namespace reelstow {

void start_up(State&) {}
void banner_and_language(State& s) { s.SPRACHE = "en"; }
void close_and_delete_image(State& s) { s.image.reset(); }
void ende(State& s) { s.console.end_program(); }

}  // namespace reelstow
