/*
 * Keeps one current error dialog for the whole program and sends raised conditions to it. Scoped
 * objects replace it and put the earlier one back, so they must end in the reverse order of their
 * creation, as local objects do. CaughtErrors is built on such a scope: it notes the numbers it
 * handles and passes the others outward.
 */
#include "common/errors.h"

#include <algorithm>
#include <utility>

namespace common {
namespace {

ErrorDialog& current_dialog() {
  static ErrorDialog dialog;
  return dialog;
}

}  // namespace

std::string_view error_description(int number) {
  switch (number) {
    case kIllegalFunctionCall: return "Illegal function call";
    case kOverflow: return "Overflow";
    case kSubscriptOutOfRange: return "Subscript out of range";
    case kBadFileNameOrNumber: return "Bad file name or number";
    case kFileNotFound: return "File not found";
    case kBadFileMode: return "Bad file mode";
    case kFileAlreadyOpen: return "File already open";
    case kInputPastEndOfFile: return "Input past end of file";
    case kBadRecordNumber: return "Bad record number";
    case kDeviceUnavailable: return "Device unavailable";
    case kPermissionDenied: return "Permission denied";
    case kPathFileAccessError: return "Path/File access error";
    case kPathNotFound: return "Path not found";
    default: return "Unprintable error";
  }
}

void raise_error(int number) {
  const ErrorDialog& dialog = current_dialog();
  if (dialog && !dialog(number)) throw ProgramEnd{};
}

ScopedErrorDialog::ScopedErrorDialog(ErrorDialog dialog)
    : previous_(std::exchange(current_dialog(), std::move(dialog))) {}

ScopedErrorDialog::~ScopedErrorDialog() { current_dialog() = std::move(previous_); }

// The outer dialog is copied before scope_ installs this handler; looked up during a call it would
// be the handler itself, and an unlisted number would recurse without end.
CaughtErrors::CaughtErrors(std::initializer_list<int> numbers)
    : numbers_(numbers), scope_([this, outer = current_dialog()](int number) {
        if (!catches(number)) return !outer || outer(number);
        caught_ = true;
        return true;
      }) {}

bool CaughtErrors::catches(int number) const {
  return numbers_.empty() || std::find(numbers_.begin(), numbers_.end(), number) != numbers_.end();
}

}  // namespace common
