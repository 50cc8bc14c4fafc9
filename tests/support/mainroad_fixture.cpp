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
  // The screen is kept as text, because later output changes the window.
  screens_.push_back(screen_text(window));
  ScriptedFrontEnd::show(window, urgent);
}

std::string RecordingFrontEnd::screen_showing(std::string_view text) const {
  for (const std::string& screen : screens_)
    if (screen.find(text) != std::string::npos) return screen;
  return screens_.empty() ? std::string() : screens_.back();
}

bool RecordingFrontEnd::shows(std::string_view text) const {
  return screen_showing(text).find(text) != std::string::npos;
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

namespace {

/// The keys of a run with a WAV file up to the info screen question.
common::ScriptedFrontEnd& audio_run_up_to_info_screen(common::ScriptedFrontEnd& front_end, std::string_view language) {
  return front_end.type(language).type_line("clip").type("1").type_line("3").type("1").type("1").type("1").type_line(
      "0");
}

}  // namespace

common::ScriptedFrontEnd& audio_run_up_to_chapters(common::ScriptedFrontEnd& front_end, std::string_view language) {
  return audio_run_up_to_info_screen(front_end, language).type("n");
}

common::ScriptedFrontEnd& audio_run(common::ScriptedFrontEnd& front_end, std::string_view target) {
  return audio_run_up_to_chapters(front_end).type("n").type(target).type("x");
}

common::ScriptedFrontEnd& reuse_files_run(common::ScriptedFrontEnd& front_end, std::string_view offer_answer) {
  audio_run_up_to_info_screen(front_end, "e");
  front_end.type("y").type_line("14").type_line("6").type_line("14").type(offer_answer).type_line("Title");
  for (int line = 0; line < 12; ++line) front_end.type_line("");
  front_end.type("y").type(offer_answer).type_line("0").type_line("1").type_line("e").type("1");
  front_end.type("y").type(offer_answer).type_line("0").type_line("300");
  return front_end.type("1").type("x");
}

const std::map<std::string, std::string>& reuse_files_written() {
  // The title, author and date rows, then ten empty info text lines.
  static const std::map<std::string, std::string> files = {
      {"infoscreen.txt", " title : Title\r\n author: \r\n date  : \r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n"},
      {"chapters.txt", " 0 \r\n 1 \r\n"},
      {"chapters_audio.txt", " 0 \r\n 300 \r\n"},
  };
  return files;
}

std::size_t image_address(const std::string& image, std::size_t offset) {
  std::size_t value = 0;
  for (std::size_t i = 0; i < 3; ++i) value = value * 256 + static_cast<unsigned char>(image.at(offset + i));
  return value;
}

}  // namespace testing_support
