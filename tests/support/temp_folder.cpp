#include "support/temp_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

TempFolder::TempFolder() : previous_(std::filesystem::current_path().string()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "reelstow-test-XXXXXX").string();
  // mkdtemp replaces the six X in place, so it needs a writable buffer.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The folder is left before it is deleted, and errors are swallowed because a destructor must
  // not throw.
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
}

namespace {

/// The superuser takes the effective user id of "nobody"; true when it did.
/// Any other user stays as it is.
bool become_nobody() {
  if (::geteuid() != 0) return false;
  constexpr uid_t kNobody = 65534;
  if (::seteuid(kNobody) != 0) throw std::runtime_error("cannot take the user id of nobody");
  return true;
}

}  // namespace

OrdinaryUser::OrdinaryUser(const TempFolder& folder) {
  if (::geteuid() == 0) ::chmod(folder.path().c_str(), 0777);
  switched_ = become_nobody();
}

// The folder's mode is set by its owner, before the user id changes.
OrdinaryUser::OrdinaryUser(const TempFolder& folder, unsigned folder_mode) : folder_(folder.path()) {
  ::chmod(folder_.c_str(), static_cast<mode_t>(folder_mode));
  switched_ = become_nobody();
}

OrdinaryUser OrdinaryUser::in_read_only_folder(const TempFolder& folder) { return OrdinaryUser(folder, 0555); }

OrdinaryUser OrdinaryUser::in_unreadable_folder(const TempFolder& folder) { return OrdinaryUser(folder, 0333); }

OrdinaryUser OrdinaryUser::in_shared_folder(const TempFolder& folder) { return OrdinaryUser(folder, 01777); }

OrdinaryUser::~OrdinaryUser() {
  if (switched_ && ::seteuid(0) != 0) std::abort();
  if (!folder_.empty()) ::chmod(folder_.c_str(), 0755);
}

void write_file(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string read_file(const std::string& name) {
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  // Opened at its end, the file tells its length; one that cannot be opened reads as empty.
  const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (length < 0) return {};
  // In one piece: the images are 16 MiB.
  std::string bytes(static_cast<std::size_t>(length), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

bool exists(const std::string& name) { return std::filesystem::is_regular_file(name); }

std::map<std::string, std::string> folder_files() {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator("."))
    if (entry.is_regular_file()) files[entry.path().filename().string()] = read_file(entry.path().string());
  return files;
}

std::string koala_picture(int seed) {
  // 2 bytes of load address, 8000, 1000 and 1000 bytes of picture data and 1 last byte make 10003.
  std::string bytes(10003, '\0');
  bytes[0] = 0x00;
  bytes[1] = 0x60;
  for (int i = 0; i < 8000; ++i) bytes[2 + i] = static_cast<char>((seed + i) % 256);
  for (int i = 0; i < 1000; ++i) bytes[8002 + i] = static_cast<char>((seed * 3 + i) % 256);
  for (int i = 0; i < 1000; ++i) bytes[9002 + i] = static_cast<char>((seed + i) % 16);
  bytes[10002] = static_cast<char>(seed % 16);
  return bytes;
}

void write_koala_pictures(int count) {
  for (int i = 0; i < count; ++i) write_file((i < 10 ? "p0" : "p") + std::to_string(i) + ".kla", koala_picture(i));
}

void run_program(const std::function<void(common::Console&)>& program,
                 common::Console& console) {
  try {
    program(console);
  } catch (const common::ProgramEnd&) {
  }
}

std::string screen_text(const common::Window& window) {
  std::string text;
  for (int row = 1; row <= common::Window::kRows; ++row) {
    std::string line;
    for (int column = 1; column <= common::Window::kColumns; ++column)
      line += static_cast<char>(window.cell(row, column).code);
    // On a blank row the search gives npos, and npos + 1 is 0, so the whole line is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row > 1) text += '\n';
    text += line;
  }
  return text;
}

std::size_t count_of(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

}  // namespace testing_support
