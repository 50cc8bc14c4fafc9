// Listquill, the playlist tool: the main procedure.
#pragma once

#include "common/console.h"

namespace listquill {

/// Runs Listquill once on the working folder, to its ENDE. Ends by throwing
/// common::ProgramEnd; never returns normally.
[[noreturn]] void run(common::Console& console);

}  // namespace listquill
