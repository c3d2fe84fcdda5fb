// The moments at which an event is to set itself, as `Event::SetAt` records them.
//
// Each wait on an event first drops the deadlines that have come, which set the event, and then
// sleeps no later than the earliest one left. Both systems' events keep their deadlines here,
// under the event's own lock:
//
//   platform::EventDeadlines deadlines;
//   const auto now = std::chrono::steady_clock::now();
//   deadlines.Add(now + std::chrono::milliseconds(5));
//   deadlines.Add(now - std::chrono::milliseconds(1));
//   deadlines.DropDue();   // true: the one a millisecond ago has come, and is gone
//   deadlines.Next();      // now + 5 ms
//
// Not thread-safe: the event that owns it guards it with its lock.
#pragma once

#include <chrono>
#include <vector>

namespace platform {

class EventDeadlines {
 public:
  using Clock = std::chrono::steady_clock;

  // Adds one pending deadline. The same moment may be added again: each is one more deadline.
  void Add(Clock::time_point deadline);
  // Drops every deadline that the steady clock has reached; true if there was one. Reads the
  // clock only while a deadline is pending.
  bool DropDue();
  // The earliest pending deadline, or Clock::time_point::max() when none is pending.
  Clock::time_point Next() const;

 private:
  std::vector<Clock::time_point> m_deadlines;
};

}  // namespace platform
