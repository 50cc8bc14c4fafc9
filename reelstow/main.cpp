// Reelstow: builds a 16 MiB REU image for the C64 video player from the
// Koala pictures, the WAV file and the text files of its folder.
#include "common/terminal.h"
#include "reelstow/reelstow.h"

int main(int, char** argv) { return common::run_in_terminal(argv[0], reelstow::run); }
