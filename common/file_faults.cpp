#include "common/file_faults.h"

namespace common {
namespace {

FileFaults* active_faults = nullptr;

}  // namespace

FileFaults::FileFaults(std::int64_t fail_at, int error) : fail_at_(fail_at), error_(error), previous_(active_faults) {
  active_faults = this;
}

FileFaults::~FileFaults() { active_faults = previous_; }

bool file_operation_fails(int& error) {
  if (active_faults == nullptr) return false;
  active_faults->operations_ += 1;
  if (active_faults->operations_ != active_faults->fail_at_) return false;
  if (active_faults->error_ != 0) error = active_faults->error_;
  return true;
}

}  // namespace common
