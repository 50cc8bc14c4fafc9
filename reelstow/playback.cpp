#include "reelstow/steps.h"

namespace reelstow {

void audio_space_check(State&) {}
void playback_speed_question(State& s) { s.GESCHWINDIGKEIT = 3; }
void end_of_video_question(State&) {}
void audio_behaviour_questions(State&) {}
void border_colour_question(State&) {}

}  // namespace reelstow
