// Test support for single steps: a fresh working folder and a program state
// whose console runs on a scripted front end.
#pragma once

#include <memory>

#include "common/console.h"
#include "common/scripted_front_end.h"
#include "reelstow/state.h"
#include "support/temp_folder.h"

namespace testing_support {

/// One step's world: working folder, script of keys, console, program state in English.
struct StepFixture {
  StepFixture() { state->SPRACHE = "en"; }

  TempFolder folder;
  common::ScriptedFrontEnd front_end;
  common::Console console{front_end};
  std::unique_ptr<reelstow::State> state = std::make_unique<reelstow::State>(console);
};

}  // namespace testing_support
