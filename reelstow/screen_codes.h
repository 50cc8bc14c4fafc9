// ASCII2SCREENCODE: the one rule by which every text that goes into the REU
// image (the info screen, the audio target label) becomes C64 screen codes.
#pragma once

#include <string>
#include <string_view>

namespace reelstow {

/// The text with each byte replaced by its C64 screen code: letters, digits
/// and punctuation keep or shift their codes, everything the C64 screen
/// cannot show becomes a blank (32); the result has the text's length.
std::string ASCII2SCREENCODE(std::string_view text);

}  // namespace reelstow
