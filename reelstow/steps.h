// The steps of Reelstow's step table, each a function of the program state.
#pragma once

#include "reelstow/state.h"

namespace reelstow {

/// Thrown by a stop: the step has printed its message and deleted the image
/// where one exists; the run continues at ENDE.
struct EndRun {};

// Start-up and dialogue.
void start_up(State& s);
void banner_and_language(State& s);
/// ENDE: empty line, closing message, any key, end of the program. Never returns.
[[noreturn]] void ende(State& s);

// Folder analysis and playlist reading.
void folder_analysis(State& s);
void playlist_reading(State& s);

// WAV check.
void wav_check(State& s);
/// The WAV file, open for reading only: no file is ever made under its name.
/// A failed open is reported as the file layer says; the callers catch it.
common::BinaryFile open_wav(const State& s);
/// The WAV file cannot be read: its reason line and the faulty-file line;
/// an open image is deleted; on to ENDE.
[[noreturn]] void wav_unreadable(State& s);

// The REU image: output name, image creation, header records.
void output_name(State& s);
void image_creation(State& s);
/// Closes the image file and deletes it where it still stands at its name
/// (the stops after image creation).
void close_and_delete_image(State& s);
void header_step(State& s);

// Pictures: format question, transfer with the 512 rule, frame index.
void picture_format_question(State& s);
void picture_transfer(State& s);
void frame_index(State& s);

// Playback settings.
void audio_space_check(State& s);
void playback_speed_question(State& s);
void end_of_video_question(State& s);
void audio_behaviour_questions(State& s);
void border_colour_question(State& s);

// Info screen.
void info_screen(State& s);

// Chapters and audio jump marks.
void chapters(State& s);
void audio_jump_marks(State& s);

// Audio target, conversion and variant files; the completion.
void audio_target_and_variants(State& s);
void completion(State& s);

/// The step table: runs the steps in order with their conditions. A stop
/// throws EndRun out of it.
void run_steps(State& s);

}  // namespace reelstow
