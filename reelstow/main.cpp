// Reelstow: builds a 16 MiB REU image for the C64 video player from the
// Koala pictures, the WAV file and the text files of its folder.
int main() { return 0; }
