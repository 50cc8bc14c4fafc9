// Unchecked conditions and the ways a program run ends.
//
// Error contract: an operation of common/ that meets a condition the programs
// do not check (a byte value out of range, a missing file, input past the end
// of a text file ...) calls raise_error() with the condition's number and then
// gives the result the program goes on with (0, the empty text).
// raise_error() shows the error dialog; Yes returns and the program goes on,
// No throws ProgramEnd.
#pragma once

#include <functional>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace common {

/// Numbers of the unchecked conditions shown by the error dialog.
enum ErrorNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kSubscriptOutOfRange = 9,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kInputPastEndOfFile = 62,
  kBadRecordNumber = 63,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

/// The description the error dialog shows for an error number ("Overflow").
std::string_view error_description(int number);

/// Thrown to end the program at once: close request, No in the error dialog,
/// or the key awaited by the common end step. Caught only by main().
struct ProgramEnd {};

/// Shows the error dialog for an unchecked condition. Returns when the user
/// answers Yes; throws ProgramEnd when the answer is No.
void raise_error(int number);

/// The dialog that raise_error() shows: gets the error number, returns true
/// for Yes. The console installs one; without one every error continues.
using ErrorDialog = std::function<bool(int number)>;

/// Installs an error dialog for its lifetime and puts the previous one back.
class ScopedErrorDialog {
 public:
  explicit ScopedErrorDialog(ErrorDialog dialog);
  ~ScopedErrorDialog();
  ScopedErrorDialog(const ScopedErrorDialog&) = delete;
  ScopedErrorDialog& operator=(const ScopedErrorDialog&) = delete;

 private:
  ErrorDialog previous_;
};

/// For its lifetime, the conditions a step handles itself show no dialog and
/// are only noted: the numbers given, or every condition when none is given.
/// Every other condition goes to the dialog installed before.
class CaughtErrors {
 public:
  explicit CaughtErrors(std::initializer_list<int> numbers = {});
  CaughtErrors(const CaughtErrors&) = delete;
  CaughtErrors& operator=(const CaughtErrors&) = delete;

  /// True once a caught condition was raised.
  bool any() const { return caught_; }

 private:
  bool catches(int number) const;

  std::vector<int> numbers_;
  bool caught_ = false;
  ScopedErrorDialog scope_;
};

}  // namespace common
