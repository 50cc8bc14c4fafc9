// The working folder: the folder that holds the program file, which the
// program makes its current folder before its first step.
#pragma once

namespace common {

/// Makes the folder that holds the program file (as named by argv[0]; a
/// symbolic link counts as the program file in its own folder) the current folder.
void enter_working_folder(const char* argv0);

}  // namespace common
