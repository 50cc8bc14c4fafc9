#include "reelstow/screen_codes.h"

namespace reelstow {
namespace {

// The screen code of one 8-bit character code. The backslash has no screen
// code of its own and shows as a comma.
unsigned char screen_code(unsigned char v) {
  if (v == 92) v = 44;
  if ((v >= 33 && v <= 63) || (v >= 65 && v <= 90)) return v;
  if (v >= 97 && v <= 122) return static_cast<unsigned char>(v - 96);
  switch (v) {
    case 64: return 0;
    case 91: return 27;
    case 93: return 29;
    case 94: return 30;
    case 95: return 100;
    default: return 32;
  }
}

}  // namespace

std::string ASCII2SCREENCODE(std::string_view text) {
  std::string codes;
  codes.reserve(text.size());
  for (char c : text) codes.push_back(static_cast<char>(screen_code(static_cast<unsigned char>(c))));
  return codes;
}

}  // namespace reelstow
