/*
 * Queues keys, idle waits and dialog answers through chainable calls, then hands them out from the
 * front as the program waits or reports errors.
 */
#include "common/scripted_front_end.h"

namespace common {

ScriptedFrontEnd& ScriptedFrontEnd::type(std::string_view text) {
  // The cast keeps character codes above 127 from turning negative.
  for (const char c : text) press(Key{static_cast<std::uint8_t>(c), 0});
  return *this;
}

ScriptedFrontEnd& ScriptedFrontEnd::type_line(std::string_view text) { return type(text).press(keys::kEnter); }

ScriptedFrontEnd& ScriptedFrontEnd::press(Key key) {
  script_.push_back(key);
  return *this;
}

ScriptedFrontEnd& ScriptedFrontEnd::idle(int waits) {
  // An empty optional takes up one wait without giving a key.
  script_.insert(script_.end(), static_cast<std::size_t>(waits), std::nullopt);
  return *this;
}

ScriptedFrontEnd& ScriptedFrontEnd::answer_dialogs(std::vector<bool> answers) {
  answers_.insert(answers_.end(), answers.begin(), answers.end());
  return *this;
}

void ScriptedFrontEnd::show(const Window&, bool) {}

void ScriptedFrontEnd::wait_for_input(KeyQueue& keys, std::chrono::milliseconds timeout) {
  // Counts waits that find the script empty too.
  ++waits_;
  if (script_.empty()) {
    // The program waits for a key the script does not hold: close the window
    // rather than wait for ever.
    if (timeout.count() > 0) close_requested_ = true;
    return;
  }
  // The entry is removed whether or not it held a key, so an idle entry lasts exactly one wait.
  if (script_.front()) keys.push(*script_.front());
  script_.pop_front();
}

bool ScriptedFrontEnd::error_dialog(const Window&, int number, std::string_view text) {
  errors_shown_.push_back(number);
  last_dialog_text_ = text;
  // Recording comes first, so dialogs beyond the listed answers are still logged.
  if (answers_.empty()) return true;
  const bool answer = answers_.front();
  answers_.pop_front();
  return answer;
}

}  // namespace common
