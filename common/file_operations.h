// Operations on whole files by name: reading one of a given length, the
// existence test, the write protection, deleting and a second name.
// Every name is relative to the working folder (the current folder) and is
// the program's name in code page 437: it reaches the system in UTF-8
// (common/file_names.h). Failures are reported as common/file_errors.h says.
#pragma once

#include <string>

namespace common {

/// Reads the whole file into `bytes`, whose size is the length it must have.
/// False, and nothing reported, when the file is missing, cannot be read, is
/// no plain file or is of another length. It is opened for reading only (no
/// file is made for a missing name) and without waiting (a pipe of that name
/// cannot hold the program up).
bool read_file_of_length(const std::string& name, std::string& bytes);
/// Existence test: true for a file, false for a missing name or a folder.
bool file_exists(const std::string& name);
/// Removes the file; a missing file or a failure is not reported.
void delete_file(const std::string& name);
/// True for a file (not a link, not a folder) that this user may not write,
/// or whose mode gives no one write permission (the read-only attribute's
/// form, which holds for the superuser too).
bool is_write_protected(const std::string& name);
/// Gives the file `source` the second name `target`: whatever stands at
/// `target` is removed, never followed, and the name is taken only while it
/// is free. Reports nothing; false when it failed.
bool link_new(const std::string& source, const std::string& target);

}  // namespace common
