/*
 * Raises numbered errors while CaughtErrors objects are alive and checks who receives each one. A
 * condition the object covers is noted in it and execution goes on; any other reaches the handler
 * of the ScopedErrorDialog, whose false answer turns into ProgramEnd.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/errors.h"

namespace {

TEST(CaughtErrors, NotesTheNamedConditionsAndPassesTheOthersOn) {
  std::vector<int> shown;
  common::ScopedErrorDialog dialog([&](int number) {
    shown.push_back(number);
    return true;
  });
  {
    common::CaughtErrors end_of_list({common::kInputPastEndOfFile});
    common::raise_error(common::kOverflow);
    EXPECT_FALSE(end_of_list.any());
    common::raise_error(common::kInputPastEndOfFile);
    EXPECT_TRUE(end_of_list.any());
  }
  // The inner scope has ended, so the same condition that was caught above now reaches the dialog
  // and becomes the second entry in shown.
  common::raise_error(common::kInputPastEndOfFile);
  EXPECT_EQ(shown, (std::vector<int>{common::kOverflow, common::kInputPastEndOfFile}));
}

TEST(CaughtErrors, CatchesEveryConditionWhenNoneIsNamed) {
  std::vector<int> shown;
  common::ScopedErrorDialog dialog([&](int number) {
    shown.push_back(number);
    // Answering false would end the program, so a condition slipping past any_error would fail the
    // no-throw checks too.
    return false;
  });
  common::CaughtErrors any_error;
  EXPECT_NO_THROW(common::raise_error(common::kPermissionDenied));
  EXPECT_NO_THROW(common::raise_error(common::kPathFileAccessError));
  EXPECT_TRUE(any_error.any());
  EXPECT_TRUE(shown.empty());
}

TEST(CaughtErrors, NoInTheDialogStillEndsTheProgramForOtherConditions) {
  common::ScopedErrorDialog dialog([](int) { return false; });
  common::CaughtErrors end_of_list({common::kInputPastEndOfFile});
  EXPECT_THROW(common::raise_error(common::kOverflow), common::ProgramEnd);
}

}  // namespace
