/*
 * Keeps a text screen as a grid of cells plus a cursor, and turns printed text into cell writes,
 * wraps and scrolls. Item, number, prompt and line-end calls all end in print(), which stamps the
 * current colours into each cell and calls new_line() to move down. A text that fills column 80
 * leaves a pending line end, shared through pending_, which the next output, place_cursor() or
 * restore() settles. Public changes raise version_.
 */
#include "common/window.h"

#include <algorithm>

#include "common/errors.h"
#include "common/number_text.h"

namespace common {
namespace {

// The last row of the scroll area; row 25 below it never scrolls.
constexpr int kScrollRows = 24;

constexpr std::array<std::array<int, 3>, 16> kStandardColours{{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170},
    {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

}  // namespace

// Only the first 16 entries get a colour here; entries 16 to 255 stay 0 until set_palette() fills
// them.
Window::Window() {
  for (std::size_t entry = 0; entry < kStandardColours.size(); ++entry) {
    const auto& [red, green, blue] = kStandardColours[entry];
    palette_[entry] = rgb(red, green, blue);
  }
}

std::uint32_t Window::rgb(int red, int green, int blue) {
  // Clamping keeps a component inside its own byte: rgb(300, -5, 16) gives 0xFFFF0010.
  const auto component = [](int value) { return static_cast<std::uint32_t>(std::clamp(value, 0, 255)); };
  return 0xFF000000u | component(red) << 16 | component(green) << 8 | component(blue);
}

void Window::set_title(std::string_view title) {
  title_ = title;
  ++version_;
}

void Window::set_palette(int entry, std::uint32_t value) {
  if (entry < 0 || entry >= static_cast<int>(palette_.size())) return raise_error(kIllegalFunctionCall);
  palette_[entry] = value;
  ++version_;
}

void Window::set_text_colour(int foreground) { set_text_colour(foreground, background_); }

void Window::set_text_colour(int foreground, int background) {
  if (foreground < 0 || foreground > 31 || background < 0 || background > 15)
    return raise_error(kIllegalFunctionCall);
  foreground_ = foreground;
  // Background 9 becomes 1, because bit 3 would land on the blink bit once attribute() shifts it
  // by 4.
  background_ = background & 7;
  ++version_;
}

std::uint8_t Window::attribute() const {
  // Foreground numbers 16 to 31 show colour 0 to 15 with the blink bit set.
  const int blink = foreground_ >= 16 ? 0x80 : 0;
  // Foreground 20 on background 1 gives 0x80 | 0x10 | 4 = 0x94.
  return static_cast<std::uint8_t>(blink | background_ << 4 | (foreground_ & 15));
}

void Window::blank_row(int row) {
  cells_[row - 1].fill(Cell{32, attribute()});
}

void Window::clear() {
  for (int row = 1; row <= kRows; ++row) blank_row(row);
  row_ = 1;
  column_ = 1;
  ++version_;
}

void Window::print_item(std::string_view text) {
  // The fit rule: an item that would run past column 80 starts on a new line,
  // unless it already stands at the start of one.
  if (!pending_ && column_ != 1 && column_ + static_cast<int>(text.size()) - 1 > kColumns) new_line();
  print(text, false);
}

void Window::print_number_item(float value) { print_item(number_item(value)); }

void Window::print_number_item(std::int64_t value) { print_item(number_item(value)); }

void Window::line_end() { print({}, true); }

void Window::print_prompt(std::string_view text) { print(text, false); }

void Window::print(std::string_view text, bool with_line_end) {
  if (pending_ && (!text.empty() || with_line_end)) {
    pending_ = false;
    // With empty text, the line end at the bottom makes the one break that is due.
    if (!text.empty()) new_line();
  }
  bool last_ended_line = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    cells_[row_ - 1][column_ - 1] = Cell{static_cast<std::uint8_t>(text[i]), attribute()};
    last_ended_line = ++column_ > kColumns;
    if (!last_ended_line) continue;
    if (i + 1 < text.size() || with_line_end) {
      new_line();
    } else {
      // A text that ends in column 80 holds the cursor there; the next
      // output decides whether the line really ends.
      column_ = kColumns;
      pending_ = true;
    }
  }
  // A line end right after column 80 was already made in the loop, so 80 characters from column 1
  // move down one row, not two.
  if (with_line_end && !last_ended_line) new_line();
  ++version_;
}

void Window::new_line() {
  column_ = 1;
  // From row 24 or 25 the count passes 24, so rows 2 to 24 move up and the cursor lands on row 24.
  if (++row_ <= kScrollRows) return;
  std::copy(cells_.begin() + 1, cells_.begin() + kScrollRows, cells_.begin());
  blank_row(kScrollRows);
  row_ = kScrollRows;
}

void Window::place_cursor(int row, int column) {
  if (row < 1 || row > kRows || column < 1 || column > kColumns) return raise_error(kIllegalFunctionCall);
  row_ = row;
  column_ = column;
  pending_ = false;
  ++version_;
}

int Window::cursor_row() const { return pending_ ? std::min(row_ + 1, kScrollRows) : row_; }

void Window::set_cursor_visible(bool visible) {
  cursor_visible_ = visible;
  ++version_;
}

std::string Window::row_text(int row) const {
  std::string text;
  for (const Cell& cell : cells_[row - 1]) text += static_cast<char>(cell.code);
  return text;
}

Window::Snapshot Window::snapshot() const { return Snapshot{cells_, row_, column_, pending_}; }

// Colours, palette and title keep their present values, and version_ still counts upward.
void Window::restore(const Snapshot& snapshot) {
  cells_ = snapshot.cells;
  row_ = snapshot.row;
  column_ = snapshot.column;
  pending_ = snapshot.line_end_pending;
  ++version_;
}

}  // namespace common
