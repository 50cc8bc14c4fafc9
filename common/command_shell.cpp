#include "common/command_shell.h"

#include <dirent.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include "common/text_file.h"

namespace common {
namespace {

constexpr std::string_view kListingCommand = "dir /b > dir.txt";
// The only files a command line removes: Listquill's playlist and the listing.
constexpr std::string_view kDeleteCommands[] = {"del playlist.txt", "del dir.txt"};

// The names of the working folder that the listing shows: hidden names (those
// beginning with ".", which also covers "." and "..") are left out, and so is
// a name holding a line-end byte, which one line of the listing cannot hold.
std::vector<std::string> visible_names() {
  std::vector<std::string> names;
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return names;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string_view name = entry->d_name;
    if (name[0] != '.' && name.find_first_of("\r\n") == std::string_view::npos) names.emplace_back(name);
  }
  ::closedir(folder);
  return names;
}

// dir.txt is created before the folder is read, so it lists itself.
void write_listing() {
  std::ofstream out("dir.txt", std::ios::binary | std::ios::trunc);
  if (out) out << folder_listing();
}

}  // namespace

std::string folder_listing() {
  std::vector<std::string> names = visible_names();
  std::sort(names.begin(), names.end());  // std::string orders by unsigned byte value
  std::string listing;
  for (const std::string& name : names) {
    listing += name;
    listing += "\r\n";
  }
  return listing;
}

// Only the fixed lines are known; a "del" line removes exactly its one file
// (never a folder) and nothing else.
void run_command(std::string_view line) {
  if (line == kListingCommand) {
    write_listing();
    return;
  }
  for (const std::string_view del : kDeleteCommands) {
    if (line == del) delete_file(std::string(line.substr(line.find(' ') + 1)));
  }
}

}  // namespace common
