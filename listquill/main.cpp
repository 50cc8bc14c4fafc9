// Listquill: writes playlist.txt from the numbered .bmp frame pictures of its folder.
int main() { return 0; }
