// Reelstow, the image builder: the main procedure.
#pragma once

#include "common/console.h"

namespace reelstow {

/// Runs Reelstow once on the working folder, through the step table to ENDE.
/// Ends by throwing common::ProgramEnd (ENDE's key, a close request, No in
/// the error dialog); never returns normally.
[[noreturn]] void run(common::Console& console);

}  // namespace reelstow
