#include "platform/kernel/event_deadlines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

#include "tests/support/case_name.h"

namespace {

using namespace std::chrono_literals;
using Clock = platform::EventDeadlines::Clock;

// Deadlines an hour or more away from now, so that the clock read inside DropDue cannot move a
// deadline from one side of it to the other while the test runs.
struct DeadlinesCase {
  const char* name;
  std::vector<std::chrono::hours> from_now;
  bool any_due;
  // The earliest deadline left, from now; none for nothing left.
  bool any_left;
  std::chrono::hours next_from_now;
};
void PrintTo(const DeadlinesCase& c, std::ostream* os) {
  *os << c.name;
}

class EventDeadlinesTest : public testing::TestWithParam<DeadlinesCase> {};

TEST_P(EventDeadlinesTest, DropsTheDueOnesAndFindsTheNext) {
  const DeadlinesCase& c = GetParam();
  const Clock::time_point now = Clock::now();
  platform::EventDeadlines deadlines;
  for (std::chrono::hours offset : c.from_now) {
    deadlines.Add(now + offset);
  }
  EXPECT_EQ(deadlines.DropDue(), c.any_due);
  const Clock::time_point expected = c.any_left ? now + c.next_from_now : Clock::time_point::max();
  EXPECT_EQ(deadlines.Next(), expected);
  EXPECT_FALSE(deadlines.DropDue()) << "a due deadline was left behind";
  EXPECT_EQ(deadlines.Next(), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventDeadlinesTest,
    testing::Values(
        DeadlinesCase{"NonePending", {}, false, false, {}},
        DeadlinesCase{"OnePast", {-1h}, true, false, {}},
        DeadlinesCase{"OneFuture", {1h}, false, true, 1h},
        DeadlinesCase{"PastOnesAmongFutureOnes", {2h, -1h, 1h, -2h, 3h}, true, true, 1h},
        DeadlinesCase{"SamePastMomentTwice", {-1h, -1h}, true, false, {}},
        DeadlinesCase{"SameFutureMomentTwiceAndALaterOne", {5h, 1h, 1h}, false, true, 1h}),
    testing_support::CaseName{});

}  // namespace
