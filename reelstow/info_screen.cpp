#include "reelstow/steps.h"

namespace reelstow {

void info_screen(State& s) {
  s.INFOSCREEN_VORH = 0;
  s.INFOSCREEN_RAHMENFARBE = 14;
  s.INFOSCREEN_HINTERGRUNDFARBE = 6;
  s.INFOSCREEN_TEXTFARBE = 14;
}

}  // namespace reelstow
