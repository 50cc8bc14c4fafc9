// Test support: the error dialog replaced by a log of the error numbers.
#pragma once

#include <vector>

#include "common/errors.h"

namespace testing_support {

/// Records the error numbers raised while it lives; every dialog is answered Yes.
struct ErrorLog {
  std::vector<int> numbers;
  common::ScopedErrorDialog dialog{[this](int number) {
    numbers.push_back(number);
    return true;
  }};
};

}  // namespace testing_support
