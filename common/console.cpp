#include "common/console.h"

namespace common {
namespace {

// How long one wait for a key sleeps before the close request is looked at again.
constexpr std::chrono::milliseconds kKeyWait{20};

}  // namespace

Console::Console(FrontEnd& front_end)
    : front_end_(front_end), dialog_([this](int number) { return show_error_dialog(number); }) {}

void Console::set_title(std::string_view title) {
  window_.set_title(title);
  changed();
}

void Console::set_palette(int entry, std::uint32_t value) {
  window_.set_palette(entry, value);
  changed();
}

void Console::set_text_colour(int foreground) {
  window_.set_text_colour(foreground);
  changed();
}

void Console::clear() {
  window_.clear();
  changed();
}

void Console::print_item(std::string_view text) {
  window_.print_item(text);
  changed();
}

void Console::print_number_item(float value) {
  window_.print_number_item(value);
  changed();
}

void Console::print_number_item(std::int64_t value) {
  window_.print_number_item(value);
  changed();
}

void Console::line_end() {
  window_.line_end();
  changed();
}

void Console::print_prompt(std::string_view text) {
  window_.print_prompt(text);
  changed();
}

// Works on the window directly so that the whole line counts as one statement; print_items_line()
// with two items counts three.
void Console::print_line(std::string_view text) {
  window_.print_item(text);
  window_.line_end();
  changed();
}

void Console::print_lines(std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) print_line(line);
}

void Console::print_items_line(std::initializer_list<std::string_view> items) {
  for (std::string_view item : items) print_item(item);
  line_end();
}

void Console::print_phrases_line(const std::vector<std::string>& phrases) {
  for (std::size_t i = 0; i < phrases.size(); ++i) print_item(i + 1 < phrases.size() ? phrases[i] + " " : phrases[i]);
  line_end();
}

void Console::place_cursor(int row, int column) {
  window_.place_cursor(row, column);
  changed();
}

std::string Console::key_poll() {
  const Statement poll(*this);
  refresh();
  return take_key(std::chrono::milliseconds{0});
}

std::string Console::next_key() {
  // However many polls the wait takes, it is one statement.
  const Statement wait(*this);
  refresh();
  std::string key = take_key(std::chrono::milliseconds{0});
  while (key.empty()) key = take_key(kKeyWait);
  return key;
}

void Console::refresh() { front_end_.show(window_, true); }

void Console::end_program() { throw ProgramEnd{}; }

std::string Console::take_key(std::chrono::milliseconds timeout) {
  front_end_.wait_for_input(keys_, timeout);
  end_on_close_request();
  return keys_.poll();
}

void Console::changed() {
  statement_done();
  front_end_.show(window_, false);
  end_on_close_request();
}

void Console::statement_done() {
  if (open_statements_ == 0) ++statements_done_;
}

void Console::end_on_close_request() const {
  if (front_end_.close_requested()) throw ProgramEnd{};
}

bool Console::show_error_dialog(int number) {
  refresh();
  // A window operation runs before changed() counts it, so an error raised inside the fifth
  // statement finds 4 done and shows "Line: 5".
  const std::string text = "Line: " + std::to_string(statements_done_ + 1) + " (in main module)\n" +
                           std::string(error_description(number)) + "\nContinue?";
  return front_end_.error_dialog(window_, number, text);
}

}  // namespace common
