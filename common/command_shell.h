// The command shell: the few fixed command lines of the programs, carried out
// in-process. No shell runs, so nothing in a line can become a command.
#pragma once

#include <string>
#include <string_view>

namespace common {

/// Runs one fixed command line in the working folder:
///   "dir /b > dir.txt"  writes the folder listing into dir.txt: every name
///                       except ".", ".." and hidden names, folders included,
///                       sorted by byte value, one per line with CR LF,
///                       dir.txt itself among them;
///   "del playlist.txt", "del dir.txt"  remove that file.
/// Any other line is refused and does nothing. Nothing is reported.
void run_command(std::string_view line);

/// The listing text: the names of the working folder in the listing's order,
/// each followed by CR LF.
std::string folder_listing();

}  // namespace common
