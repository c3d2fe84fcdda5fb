// Waiting inside the UI loop, on whichever backend the dialog runs: until a condition holds, with
// a bound, or for a counted number of turns. For tests and benchmarks of the dialog, on the UI
// thread (they link platform_ui_testing, which holds the loop's side of it).
//
//   ASSERT_TRUE(testing_support::RunUntil([&] { return dlg.log.size() == 4; }));
//   ASSERT_TRUE(testing_support::LetTheLoopTurn(10));  // anything posted by now has been handled
#pragma once

#include <chrono>
#include <functional>

#include "platform/ui/testing/input.h"
#include "tests/support/generous_bound.h"

namespace testing_support {

// Runs the UI loop until `done()` holds or `timeout` has passed; returns whether it held.
inline bool RunUntil(const std::function<bool()>& done,
                     std::chrono::milliseconds timeout = kGenerous) {
  return platform::ui::test::RunUntil(done, timeout);
}

using platform::ui::test::LetTheLoopTurn;

}  // namespace testing_support
