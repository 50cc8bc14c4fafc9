// A test seam for the system calls of the file layer (common/file_calls.h):
// while a FileFaults object lives, every open, read and write of a text
// file, a binary file or a whole file of a given length, the rename that puts
// a written text file under its name, and the removal, second name, copy and
// identity check of an image file are counted, and the Nth one fails as the
// system would refuse it. The failed operation then takes its usual failure
// path: a refused open (error 70), a failed read (error 75), a write to a
// full disk or a failed rename (error 75), with that operation's usual
// result; or the path of the system error it was armed with (a file system
// that cannot reserve room, for example).
// Without a FileFaults object the operations run untouched.
#pragma once

#include <cstdint>

namespace common {

/// Fails the Nth file operation while it lives and counts all of them.
class FileFaults {
 public:
  /// Arms the fault for operation number `fail_at` (from 1); with `error`
  /// (an errno value) the operation fails with that error instead of its usual one.
  explicit FileFaults(std::int64_t fail_at, int error = 0);
  ~FileFaults();
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  /// The file operations counted so far, the failed one included.
  std::int64_t operations() const { return operations_; }
  /// True once the armed operation was reached (and failed).
  bool fault_met() const { return operations_ >= fail_at_; }

 private:
  friend bool file_operation_fails(int& error);
  std::int64_t fail_at_;
  int error_;
  std::int64_t operations_ = 0;
  FileFaults* previous_;
};

/// Counts one file operation; true when it is the one to fail. `error` holds
/// the errno with which the system usually fails it; it becomes the armed
/// error where one was given. Called by the file operations only.
bool file_operation_fails(int& error);

}  // namespace common
