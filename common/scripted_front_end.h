// A front end for tests: keys come from a script, the window is read back
// from the model, error dialogs are answered from a list and recorded. When
// the script is used up while the program waits for a key, it requests the
// close, so a test never hangs on a question it did not expect.
#pragma once

#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/console.h"

namespace common {

class ScriptedFrontEnd : public FrontEnd {
 public:
  ScriptedFrontEnd() = default;
  /// Adds the characters of `text` to the script, one key each.
  ScriptedFrontEnd& type(std::string_view text);
  /// Adds the characters of `text` and then Enter.
  ScriptedFrontEnd& type_line(std::string_view text);
  ScriptedFrontEnd& press(Key key);
  /// Adds `waits` waits for input that deliver nothing, as while the user thinks.
  ScriptedFrontEnd& idle(int waits);
  /// Answers for the coming error dialogs, in order; after them every dialog is answered Yes.
  ScriptedFrontEnd& answer_dialogs(std::vector<bool> answers);

  /// The error numbers shown by error dialogs, in order.
  const std::vector<int>& errors_shown() const { return errors_shown_; }
  /// The text of the last error dialog.
  const std::string& last_dialog_text() const { return last_dialog_text_; }
  /// Keys (and idle waits) of the script not yet delivered.
  std::size_t keys_left() const { return script_.size(); }
  /// How often the program waited for input (each wait delivers at most one key).
  int waits() const { return waits_; }

  void show(const Window& window, bool urgent) override;
  void wait_for_input(KeyQueue& keys, std::chrono::milliseconds timeout) override;
  bool close_requested() const override { return close_requested_; }
  bool error_dialog(const Window& window, int number, std::string_view text) override;

 private:
  std::deque<std::optional<Key>> script_;  ///< a key, or nothing for an idle wait
  std::deque<bool> answers_;
  std::vector<int> errors_shown_;
  std::string last_dialog_text_;
  bool close_requested_ = false;
  int waits_ = 0;
};

}  // namespace common
