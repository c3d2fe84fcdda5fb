/*
 * Keeps pending deadlines in an unsorted vector: adding appends, while dropping the due ones and
 * finding the earliest each scan the list.
 */
#include "platform/kernel/event_deadlines.h"

#include <algorithm>

namespace platform {

void EventDeadlines::Add(Clock::time_point deadline) {
  m_deadlines.push_back(deadline);
}

bool EventDeadlines::DropDue() {
  if (m_deadlines.empty()) {
    return false;
  }
  const Clock::time_point now = Clock::now();
  const auto due = std::remove_if(m_deadlines.begin(), m_deadlines.end(),
                                  [now](Clock::time_point deadline) { return deadline <= now; });
  if (due == m_deadlines.end()) {
    return false;
  }
  m_deadlines.erase(due, m_deadlines.end());
  return true;
}

// With none pending, max() is also the value that CriticalSectionGuard::WaitOnce takes as no
// time-out.
EventDeadlines::Clock::time_point EventDeadlines::Next() const {
  return m_deadlines.empty() ? Clock::time_point::max()
                             : *std::min_element(m_deadlines.begin(), m_deadlines.end());
}

}  // namespace platform
