// The command shell: the few fixed command lines of the programs, carried out
// in-process. No shell runs, so nothing in a line can become a command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace common {

/// Runs one fixed command line in the working folder:
///   "dir /b > dir.txt"  writes the folder listing into dir.txt through the
///                       file layer, one text item per name of
///                       folder_names(); true only when the folder was
///                       read, dir.txt created and every name written;
///   "del playlist.txt", "del dir.txt"  remove that file unless it is
///                       write-protected, as del leaves a read-only file
///                       (true, also when nothing was removed).
/// Any other line is refused, does nothing and gives false. No error is
/// reported: a listing that was not written in full is only told by false,
/// and its dir.txt must not be read.
bool run_command(std::string_view line);

/// The names of the listing, as the programs hold them (code page 437):
/// every name of the working folder except ".", ".." and hidden names,
/// folders included, in the byte order of the names as the folder holds
/// them, "dir.txt" among them. A name goes in only when its line, read back
/// as a string field, gives that name again: left out are names holding a
/// line end, a Ctrl-Z or a comma, names beginning with a double quote or
/// beginning or ending with a blank or a tab, and names that cannot cross
/// into code page 437. Nothing when the folder cannot be read in full.
std::optional<std::vector<std::string>> folder_names();

}  // namespace common
