#include "common/command_shell.h"

#include <dirent.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "common/checked_text_writer.h"
#include "common/file_names.h"
#include "common/file_operations.h"
#include "common/string_field.h"

namespace common {
namespace {

constexpr std::string_view kListingCommand = "dir /b > dir.txt";
constexpr std::string_view kListingName = "dir.txt";
// The only files a command line removes: Listquill's playlist and the listing.
constexpr std::string_view kDeleteCommands[] = {"del playlist.txt", "del dir.txt"};

// The names of the working folder as the system holds them, hidden names
// (those beginning with ".", which also covers "." and "..") left out.
// Nothing when the folder cannot be read in full: a listing of some of its
// names would name other pictures than the folder holds.
std::optional<std::vector<std::string>> visible_system_names() {
  DIR* folder = ::opendir(".");
  if (folder == nullptr) return std::nullopt;
  std::vector<std::string> names;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder);
    if (entry == nullptr) break;
    if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
  }
  const bool read_in_full = errno == 0;
  ::closedir(folder);
  if (!read_in_full) return std::nullopt;
  return names;
}

// The folder is read before dir.txt is written, so dir.txt is put among the
// names when it is not there yet; it lists itself either way. A folder that
// cannot be read leaves an old dir.txt as it is.
bool write_listing() {
  const std::optional<std::vector<std::string>> names = folder_names();
  if (!names) return false;
  CheckedTextWriter listing{std::string(kListingName)};
  for (const std::string& name : *names) listing.write_text_item(name);
  return listing.close();
}

// "del NAME": removes the file unless it is write-protected, as del refuses
// to remove a read-only file: a failed run leaves such a playlist.txt.
void del(const std::string& name) {
  if (!is_write_protected(name)) delete_file(name);
}

}  // namespace

std::optional<std::vector<std::string>> folder_names() {
  std::optional<std::vector<std::string>> read = visible_system_names();
  if (!read) return std::nullopt;
  std::vector<std::string>& system_names = *read;
  if (std::find(system_names.begin(), system_names.end(), kListingName) == system_names.end())
    system_names.emplace_back(kListingName);
  std::sort(system_names.begin(), system_names.end());  // std::string orders by unsigned byte value
  // A name whose line the folder analysis would read as another name (cut
  // at a comma, stripped of a blank, run on past a double quote) would name
  // a file the folder does not hold, or one it holds twice: it is left out.
  std::vector<std::string> names;
  for (const std::string& system : system_names) {
    std::optional<std::string> name = program_name(system);
    if (name && reads_back_as_string_field(*name)) names.push_back(std::move(*name));
  }
  return names;
}

// Only the fixed lines are known; a "del" line removes exactly its one file
// (never a folder) and nothing else.
bool run_command(std::string_view line) {
  if (line == kListingCommand) return write_listing();
  for (const std::string_view command : kDeleteCommands) {
    if (line == command) {
      del(std::string(line.substr(line.find(' ') + 1)));
      return true;
    }
  }
  return false;
}

}  // namespace common
