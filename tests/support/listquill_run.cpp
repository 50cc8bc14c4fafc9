#include "support/listquill_run.h"

#include <gtest/gtest.h>

#include "common/console.h"
#include "common/scripted_front_end.h"
#include "listquill/listquill.h"
#include "support/temp_folder.h"

namespace testing_support {

std::string run_listquill() {
  common::ScriptedFrontEnd front_end;
  front_end.type("x");
  common::Console console(front_end);
  run_program(listquill::run, console);
  EXPECT_EQ(front_end.keys_left(), 0u) << "ENDE waits for one key";
  EXPECT_EQ(console.window().title(), "Listquill");
  EXPECT_TRUE(front_end.errors_shown().empty()) << "no error dialog";
  return screen_text(console.window());
}

}  // namespace testing_support
