/*
 * Counts each file operation for the innermost FileFaults object; an outer one counts nothing
 * until that object ends.
 */
#include "common/file_faults.h"

namespace common {
namespace {

FileFaults* active_faults = nullptr;

}  // namespace

FileFaults::FileFaults(std::int64_t fail_at) : fail_at_(fail_at), previous_(active_faults) { active_faults = this; }

FileFaults::~FileFaults() { active_faults = previous_; }

bool file_operation_fails() {
  if (active_faults == nullptr) return false;
  active_faults->operations_ += 1;
  // Equality fails just one operation; later ones run normally.
  return active_faults->operations_ == active_faults->fail_at_;
}

}  // namespace common
