// Test support for Reelstow's main road: its state on a scripted console for
// running single steps, and whole runs of the program.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/state.h"

namespace testing_support {

/// Reelstow's program state on a console fed by a script, for single steps.
struct StepBench {
  common::ScriptedFrontEnd front_end;
  common::Console console{front_end};
  std::unique_ptr<reelstow::State> state = std::make_unique<reelstow::State>(console);

  /// The state, with the language already chosen.
  reelstow::State& in(std::string_view language);
  /// The screen as text (screen_text).
  std::string screen() const;
};

/// A scripted front end that keeps the screen of every update, so that a
/// whole run's early lines can be checked after they scrolled away.
class RecordingFrontEnd : public common::ScriptedFrontEnd {
 public:
  void show(const common::Window& window, bool urgent) override;
  /// The first screen that showed `text`, or the last screen when none did.
  std::string screen_showing(std::string_view text) const;
  /// True when some screen showed `text`.
  bool shows(std::string_view text) const;

 private:
  std::vector<std::string> screens_;
};

/// A scripted front end that runs an action once, at the first update whose
/// screen shows `text`: a test can change the folder while a question waits
/// or between two steps.
class ActingFrontEnd : public common::ScriptedFrontEnd {
 public:
  ActingFrontEnd(std::string text, std::function<void()> action);
  void show(const common::Window& window, bool urgent) override;

 private:
  std::string text_;
  std::function<void()> action_;
};

/// Runs the whole of Reelstow on the keys of `front_end`, through ENDE;
/// returns the screen as text.
std::string run_reelstow(common::ScriptedFrontEnd& front_end);

/// The keys of a run without a WAV file up to the chapters question: the
/// language key, the output name and Enter, the picture format key, the
/// playback settings (speed 3, restart at the end of the video, border
/// colour 0) and no to the info screen.
common::ScriptedFrontEnd& plain_run_up_to_chapters(common::ScriptedFrontEnd& front_end, std::string_view language,
                                                   std::string_view name, std::string_view format);

/// The keys of plain_run_up_to_chapters, no to the chapters, and a key for ENDE.
common::ScriptedFrontEnd& plain_run(common::ScriptedFrontEnd& front_end, std::string_view language,
                                    std::string_view name, std::string_view format);

/// The keys of a run with a WAV file up to the chapters question: the
/// language key, the output name "clip", picture format 1, speed 3, restart
/// at the end of the video, the audio restarting with it and the track
/// restarting at its end, border colour 0, no info screen.
common::ScriptedFrontEnd& audio_run_up_to_chapters(common::ScriptedFrontEnd& front_end,
                                                   std::string_view language = "e");

/// The keys of a whole run with a WAV file in English: audio_run_up_to_chapters,
/// no chapters, the audio target `target` ("1" to "5") and a key for ENDE.
common::ScriptedFrontEnd& audio_run(common::ScriptedFrontEnd& front_end, std::string_view target);

/// The keys of an English run with a WAV file that writes every reuse file:
/// the output name "clip", format 1, speed 3, restart at the end, audio
/// behaviours 1 and 1, border 0; an info screen in colours 14, 6 and 14
/// titled "Title" with the other lines empty; chapters at frames 0 and 1,
/// restarting the whole video; audio jump marks at samples 0 and 300; the
/// first audio target; a key for ENDE. `offer_answer` answers the offer of
/// each reuse file ("n", "y"; empty when the files are not there).
common::ScriptedFrontEnd& reuse_files_run(common::ScriptedFrontEnd& front_end, std::string_view offer_answer);
/// The reuse files that run writes, with their bytes.
const std::map<std::string, std::string>& reuse_files_written();

/// A 24-bit image address or length stored in the image at `offset`, high byte first.
std::size_t image_address(const std::string& image, std::size_t offset);

}  // namespace testing_support
