// The error dialog as the terminal shows it: a box in the middle of the
// window with its title, its text lines and the buttons Yes and No.
#pragma once

#include <string_view>

#include "common/window.h"

namespace common {

/// A copy of `window` with the error dialog box drawn over it: the title
/// "Unhandled Error #N", the lines of `text` and the buttons, the chosen one
/// highlighted.
Window with_error_box(const Window& window, int number, std::string_view text, bool yes_chosen);

}  // namespace common
