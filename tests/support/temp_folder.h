// Test support: a fresh working folder per test, file helpers, Koala picture
// fixtures, and a way to run a whole program against a script of keys.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "common/console.h"
#include "common/scripted_front_end.h"

namespace testing_support {

/// Makes a fresh temporary folder the current folder for its lifetime, then
/// goes back and removes it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string previous_;
};

/// While it lives, file permissions hold as for an ordinary user: a test run
/// by the superuser (who may read and write every file) takes the effective
/// user id of "nobody" and opens the temporary folder to it; otherwise
/// nothing changes.
class OrdinaryUser {
 public:
  explicit OrdinaryUser(const TempFolder& folder);
  ~OrdinaryUser();
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  /// An ordinary user who may read the temporary folder but not write in it
  /// (create, rename or remove names); its files keep their permissions.
  /// The folder is writable again when the user ends.
  static OrdinaryUser in_read_only_folder(const TempFolder& folder);
  /// An ordinary user who may create and open names in the temporary folder
  /// but not read which names it holds.
  static OrdinaryUser in_unreadable_folder(const TempFolder& folder);
  /// An ordinary user in a shared folder (mode 1777): the user may make and
  /// remove names of its own there, but not remove the superuser's files.
  static OrdinaryUser in_shared_folder(const TempFolder& folder);

 private:
  OrdinaryUser(const TempFolder& folder, unsigned folder_mode);
  std::string folder_;
  bool switched_ = false;
};

/// Writes `bytes` to the file `name` (replacing it).
void write_file(const std::string& name, std::string_view bytes);
/// The whole content of the file `name`; empty when it cannot be read.
std::string read_file(const std::string& name);
/// True when a file (not a folder) of that name exists.
bool exists(const std::string& name);
/// Every file of the current folder with its bytes, hidden ones included, so
/// that a temporary file left behind shows.
std::map<std::string, std::string> folder_files();

/// A 10003-byte Koala picture whose bytes tell their origin: load address
/// 00 60, bitmap byte i = (seed + i) mod 256, screen memory byte i =
/// (seed * 3 + i) mod 256, colour memory byte i = (seed + i) mod 16,
/// background colour = seed mod 16.
std::string koala_picture(int seed);
/// Writes `count` Koala pictures p00.kla, p01.kla ... made by koala_picture(0), (1) ...
void write_koala_pictures(int count);

/// Runs `program` (reelstow::run, listquill::run ...) on `console` until it
/// ends (ProgramEnd); the screen and files can be read afterwards.
void run_program(const std::function<void(common::Console&)>& program, common::Console& console);

/// Every row of the window as text, trailing blanks dropped, joined by "\n".
std::string screen_text(const common::Window& window);
/// How often `part` stands in `text` (overlapping places counted).
std::size_t count_of(std::string_view text, std::string_view part);

}  // namespace testing_support
