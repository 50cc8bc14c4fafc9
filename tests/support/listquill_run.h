// A whole run of Listquill, as a user meets it, for the tests of its runs.
#pragma once

#include <string>

namespace testing_support {

/// Runs Listquill in the current folder with one key for its end step and
/// checks that the run took that key, titled its window "Listquill" and
/// showed no error dialog. Gives the screen after its end.
std::string run_listquill();

}  // namespace testing_support
