// A test seam for the file operations of common/text_file.h: while a
// FileFaults object lives, every open, read and write of a text file, a
// binary file or a whole file of a given length is counted, and the Nth one
// fails as the system would refuse it. The failed operation then takes its
// usual failure path: a refused open (error 70), a failed read (error 75) or
// a write to a full disk (error 75), with that operation's usual result.
// Without a FileFaults object the operations run untouched.
#pragma once

#include <cstdint>

namespace common {

/// Fails the Nth file operation while it lives and counts all of them.
class FileFaults {
 public:
  /// Arms the fault for operation number `fail_at` (from 1).
  explicit FileFaults(std::int64_t fail_at);
  ~FileFaults();
  FileFaults(const FileFaults&) = delete;
  FileFaults& operator=(const FileFaults&) = delete;

  /// The file operations counted so far, the failed one included.
  std::int64_t operations() const { return operations_; }
  /// True once the armed operation was reached (and failed).
  bool fault_met() const { return operations_ >= fail_at_; }

 private:
  friend bool file_operation_fails();
  std::int64_t fail_at_;
  std::int64_t operations_ = 0;
  FileFaults* previous_;
};

/// Counts one file operation; true when it is the one to fail. Called by the
/// file operations only.
bool file_operation_fails();

}  // namespace common
