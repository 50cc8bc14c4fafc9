/*
 * Checks the wording for a set of error numbers and how an installed dialog steers a raised error:
 * an answer of true lets raise_error return, false makes it throw ProgramEnd.
 */
#include <gtest/gtest.h>

#include "common/errors.h"

TEST(ErrorDialog, DescribesEachCondition) {
  const struct {
    int number;
    const char* text;
  } cases[] = {{5, "Illegal function call"},   {6, "Overflow"},
               {9, "Subscript out of range"},  {52, "Bad file name or number"},
               {53, "File not found"},         {54, "Bad file mode"},
               {55, "File already open"},      {62, "Input past end of file"},
               {63, "Bad record number"},      {68, "Device unavailable"},
               {70, "Permission denied"},      {75, "Path/File access error"},
               {76, "Path not found"}};
  for (const auto& c : cases) EXPECT_EQ(common::error_description(c.number), c.text) << c.number;
}

TEST(ErrorDialog, NoEndsTheProgramAndYesGoesOn) {
  std::vector<int> shown;
  // The dialog reads this variable by reference, so changing it between the two raises changes the
  // reply without installing a second dialog.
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
