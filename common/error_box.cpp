/*
 * Draws the error dialog into a copy of the window, so the caller's window is left unchanged. The
 * text is split into lines, the longest sets the width within fixed limits, and the finished rows
 * are printed centred. The buttons come last, over the second of the two blank rows.
 */
#include "common/error_box.h"

#include <algorithm>
#include <string>
#include <vector>

namespace common {
namespace {

// Box drawing codes of code page 437 and the colours of the box.
constexpr char kTopLeft = '\xC9', kTopRight = '\xBB', kBottomLeft = '\xC8', kBottomRight = '\xBC';
constexpr char kDouble = '\xCD', kSide = '\xBA', kRuleLeft = '\xC7', kRuleRight = '\xB6', kRule = '\xC4';
constexpr int kBoxForeground = 0, kBoxBackground = 7, kChosenForeground = 15, kChosenBackground = 0;
// Both count the inside of the box. The two edges come on top, so the widest box still leaves two
// columns of the window free.
constexpr std::size_t kNarrowest = 36, kWidest = Window::kColumns - 4;

// Empty text gives one empty line, and a line feed at the end adds an empty last line.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    lines.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return lines;
    start = end + 1;
  }
}

/// A row of the box: left edge, `inside` padded or cut to `width`, right edge.
std::string box_row(char left, std::string inside, char fill, char right, std::size_t width) {
  inside.resize(width, fill);
  return left + inside + right;
}

}  // namespace

Window with_error_box(const Window& window, int number, std::string_view text, bool yes_chosen) {
  const std::string title = " Unhandled Error #" + std::to_string(number);
  std::vector<std::string> rows;
  std::size_t width = std::max(kNarrowest, title.size() + 2);
  const std::vector<std::string> lines = lines_of(text);
  // Room for one blank on each side: a line of 50 characters asks for 52.
  for (const auto& line : lines) width = std::max(width, line.size() + 2);
  width = std::min(width, kWidest);

  rows.push_back(box_row(kTopLeft, "", kDouble, kTopRight, width));
  rows.push_back(box_row(kSide, title, ' ', kSide, width));
  rows.push_back(box_row(kRuleLeft, "", kRule, kRuleRight, width));
  for (const auto& line : lines) rows.push_back(box_row(kSide, " " + line, ' ', kSide, width));
  rows.push_back(box_row(kSide, "", ' ', kSide, width));
  rows.push_back(box_row(kSide, "", ' ', kSide, width));
  rows.push_back(box_row(kBottomLeft, "", kDouble, kBottomRight, width));

  Window boxed = window;
  boxed.set_cursor_visible(false);
  // Three text lines make nine rows; in a window of 25 rows they would run from row 9 to row 17.
  const int top = (Window::kRows - static_cast<int>(rows.size())) / 2 + 1;
  const int left = (Window::kColumns - static_cast<int>(width) - 2) / 2 + 1;
  boxed.set_text_colour(kBoxForeground, kBoxBackground);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    boxed.place_cursor(top + static_cast<int>(i), left);
    boxed.print_prompt(rows[i]);
  }
  const int button_row = top + static_cast<int>(rows.size()) - 2;
  // At the narrowest width of 36 the middle is left + 18: Yes covers left + 8 to left + 14 and No
  // left + 22 to left + 27, both inside the right edge at left + 37.
  const int middle = left + static_cast<int>(width) / 2;
  const auto button = [&](int column, std::string_view label, bool chosen) {
    boxed.place_cursor(button_row, column);
    boxed.set_text_colour(chosen ? kChosenForeground : kBoxForeground, chosen ? kChosenBackground : kBoxBackground);
    boxed.print_prompt(label);
  };
  button(middle - 10, "[ Yes ]", yes_chosen);
  button(middle + 4, "[ No ]", !yes_chosen);
  return boxed;
}

}  // namespace common
