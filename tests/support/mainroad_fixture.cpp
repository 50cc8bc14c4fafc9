#include "support/mainroad_fixture.h"

#include <utility>

#include "reelstow/reelstow.h"
#include "support/temp_folder.h"

namespace testing_support {

reelstow::State& StepBench::in(std::string_view language) {
  state->SPRACHE = language;
  return *state;
}

std::string StepBench::screen() const { return screen_text(console.window()); }

void RecordingFrontEnd::show(const common::Window& window, bool urgent) {
  screens_.push_back(screen_text(window));
  ScriptedFrontEnd::show(window, urgent);
}

std::string RecordingFrontEnd::screen_showing(std::string_view text) const {
  for (const std::string& screen : screens_)
    if (screen.find(text) != std::string::npos) return screen;
  return screens_.empty() ? std::string() : screens_.back();
}

ActingFrontEnd::ActingFrontEnd(std::string text, std::function<void()> action)
    : text_(std::move(text)), action_(std::move(action)) {}

void ActingFrontEnd::show(const common::Window& window, bool urgent) {
  if (action_ && screen_text(window).find(text_) != std::string::npos) std::exchange(action_, nullptr)();
  ScriptedFrontEnd::show(window, urgent);
}

std::string run_reelstow(common::ScriptedFrontEnd& front_end) {
  common::Console console(front_end);
  run_program(reelstow::run, console);
  return screen_text(console.window());
}

common::ScriptedFrontEnd& plain_run_up_to_chapters(common::ScriptedFrontEnd& front_end, std::string_view language,
                                                   std::string_view name, std::string_view format) {
  return front_end.type(language).type_line(name).type(format).type_line("3").type("1").type_line("0").type("n");
}

common::ScriptedFrontEnd& plain_run(common::ScriptedFrontEnd& front_end, std::string_view language,
                                    std::string_view name, std::string_view format) {
  return plain_run_up_to_chapters(front_end, language, name, format).type("n").type("x");
}

common::ScriptedFrontEnd& audio_run_up_to_chapters(common::ScriptedFrontEnd& front_end) {
  return front_end.type("e").type_line("clip").type("1").type_line("3").type("1").type("1").type("1").type_line("0").type(
      "n");
}

common::ScriptedFrontEnd& audio_run(common::ScriptedFrontEnd& front_end, std::string_view target) {
  return audio_run_up_to_chapters(front_end).type("n").type(target).type("x");
}

}  // namespace testing_support
