/*
 * Carries one program run from start to end: run creates the state, run_steps hands it to the
 * steps in their fixed order, and a stop thrown by a step skips the rest.
 */
#include <memory>

#include "reelstow/reelstow.h"
#include "reelstow/steps.h"

namespace reelstow {

void run_steps(State& s) {
  start_up(s);
  banner_and_language(s);
  folder_analysis(s);
  playlist_reading(s);
  if (s.WAV_GEFUNDEN == 1) wav_check(s);
  output_name(s);
  picture_format_question(s);
  image_creation(s);
  picture_transfer(s);
  frame_index(s);
  if (s.WAV_GEFUNDEN == 1) audio_space_check(s);
  playback_speed_question(s);
  end_of_video_question(s);
  audio_behaviour_questions(s);
  border_colour_question(s);
  info_screen(s);
  chapters(s);
  if (s.KAPITEL_VORH == 1 && s.ANZAHL_KAPITEL > 1 && s.WAV_GEFUNDEN == 1) audio_jump_marks(s);
  header_step(s);
  if (s.WAV_GEFUNDEN == 1) {
    audio_target_and_variants(s);
  } else {
    completion(s);
  }
}

void run(common::Console& console) {
  auto state = std::make_unique<State>(console);
  try {
    run_steps(*state);
  } catch (const EndRun&) {
  }
  // A completed run and a stopped one both end here.
  ende(*state);
}

}  // namespace reelstow
