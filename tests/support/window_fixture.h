// Test support: reading rows of the window model.
#pragma once

#include <string>

#include "common/window.h"

namespace testing_support {

/// The characters of one row of the window, trailing blanks dropped.
inline std::string trimmed_row(const common::Window& window, int row) {
  std::string text = window.row_text(row);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

}  // namespace testing_support
