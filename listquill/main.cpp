// Listquill: writes playlist.txt from the numbered .bmp frame pictures of its folder.
#include "common/terminal.h"
#include "listquill/listquill.h"

int main(int, char** argv) { return common::run_in_terminal(argv[0], listquill::run); }
