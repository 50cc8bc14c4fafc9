#include <gtest/gtest.h>

#include "common/errors.h"

TEST(ErrorDialog, DescribesEachCondition) {
  EXPECT_EQ(common::error_description(9), "Subscript out of range");
  EXPECT_EQ(common::error_description(62), "Input past end of file");
  EXPECT_EQ(common::error_description(75), "Path/File access error");
}

TEST(ErrorDialog, NoEndsTheProgramAndYesGoesOn) {
  std::vector<int> shown;
  bool answer = true;
  common::ScopedErrorDialog dialog([&](int number) {
    shown.push_back(number);
    return answer;
  });
  EXPECT_NO_THROW(common::raise_error(5));
  answer = false;
  EXPECT_THROW(common::raise_error(6), common::ProgramEnd);
  EXPECT_EQ(shown, (std::vector<int>{5, 6}));
}
