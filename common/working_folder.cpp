#include "common/working_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace common {
namespace {

bool is_program_file(const std::string& path) {
  struct stat status {};
  return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) && access(path.c_str(), X_OK) == 0;
}

/// The folder in PATH that holds a program started by its bare name; empty when none does.
std::string folder_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  std::size_t start = 0;
  while (start <= folders.size()) {
    std::size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty entry of PATH is the current folder.
    const std::string folder = end == start ? std::string(".") : folders.substr(start, end - start);
    if (is_program_file(folder + "/" + name)) return folder;
    start = end + 1;
  }
  return "";
}

/// The folder of the real program file, for a start that names no file.
std::string folder_of_real_file() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  const std::string file(path, static_cast<std::size_t>(length));
  return file.substr(0, std::max<std::size_t>(file.rfind('/'), 1));
}

std::string program_folder(const std::string& argv0) {
  const std::size_t slash = argv0.rfind('/');
  if (slash == 0) return "/";
  if (slash != std::string::npos) return argv0.substr(0, slash);
  const std::string found = folder_on_path(argv0);
  return found.empty() ? folder_of_real_file() : found;
}

}  // namespace

void enter_working_folder(const char* argv0) {
  const std::string folder = program_folder(argv0 ? argv0 : "");
  if (folder.empty() || chdir(folder.c_str()) != 0) {
    std::string message = "cannot enter the program's folder ";
    message += folder;
    message += ": ";
    message += std::strerror(errno);
    throw std::runtime_error(message);
  }
}

}  // namespace common
