// Events over the kernel's lock and condition, which are the C++ standard library's here.
#include <algorithm>

#include "platform/kernel/sync.h"

namespace platform {

// One call of WaitForEither. An event that is set records itself here; an event that gets a new
// deadline asks the waiter to look again, since it may have to wake earlier.
struct EventWaiter {
  CriticalSection m_csWake;
  Condition m_woken;
  const Event* m_pWokenBy WAKEMINDER_GUARDED_BY(m_csWake) = nullptr;
  bool m_bRecheck WAKEMINDER_GUARDED_BY(m_csWake) = false;

  void Wake(const Event* event, bool is_set) {
    CriticalSectionGuard wake(m_csWake);
    if (is_set && m_pWokenBy == nullptr) {
      m_pWokenBy = event;
    }
    m_bRecheck = true;
    m_woken.NotifyOne();
  }
};

// Lock order everywhere: an event's lock, then a waiter's. WaitForEither never holds a waiter's
// lock while it takes an event's.

Event::Event() = default;
Event::~Event() = default;

void Event::Set() {
  CriticalSectionGuard state(m_csState);
  m_bSet = true;
  WakeLocked();
}

void Event::SetAt(Clock::time_point deadline) {
  CriticalSectionGuard state(m_csState);
  m_deadlines.Add(deadline);
  WakeLocked();
}

void Event::Reset() {
  CriticalSectionGuard state(m_csState);
  ExpireLocked();
  m_bSet = false;
}

bool Event::IsSet() {
  CriticalSectionGuard state(m_csState);
  return ExpireLocked();
}

void Event::Wait() {
  CriticalSectionGuard state(m_csState);
  while (!ExpireLocked()) {
    const Clock::time_point deadline = m_deadlines.Next();
    auto changed = [this, deadline]() WAKEMINDER_REQUIRES(m_csState) {
      return m_bSet || m_deadlines.Next() < deadline;
    };
    if (deadline == Clock::time_point::max()) {
      state.Wait(m_changed, changed);
    } else {
      state.WaitUntil(m_changed, deadline, changed);
    }
  }
}

bool Event::WaitFor(std::chrono::nanoseconds timeout) {
  const Clock::time_point bound = Clock::now() + timeout;
  CriticalSectionGuard state(m_csState);
  while (!ExpireLocked()) {
    if (Clock::now() >= bound) {
      return false;
    }
    const Clock::time_point until = std::min(bound, m_deadlines.Next());
    state.WaitUntil(m_changed, until, [this, until]() WAKEMINDER_REQUIRES(m_csState) {
      return m_bSet || m_deadlines.Next() < until;
    });
  }
  return true;
}

bool Event::ExpireLocked() {
  if (m_deadlines.DropDue() && !m_bSet) {
    m_bSet = true;
    WakeLocked();
  }
  return m_bSet;
}

void Event::WakeLocked() {
  m_changed.NotifyAll();
  for (EventWaiter* waiter : m_waiters) {
    waiter->Wake(this, m_bSet);
  }
}

bool Event::Attach(EventWaiter* waiter, Clock::time_point* next_deadline) {
  CriticalSectionGuard state(m_csState);
  m_waiters.push_back(waiter);
  *next_deadline = m_deadlines.Next();
  return ExpireLocked();
}

bool Event::Poll(Clock::time_point* next_deadline) {
  CriticalSectionGuard state(m_csState);
  const bool is_set = ExpireLocked();
  *next_deadline = m_deadlines.Next();
  return is_set;
}

void Event::Detach(EventWaiter* waiter) {
  CriticalSectionGuard state(m_csState);
  m_waiters.erase(std::remove(m_waiters.begin(), m_waiters.end(), waiter), m_waiters.end());
}

int WaitForEither(Event& first, Event& second) {
  using Clock = Event::Clock;
  EventWaiter waiter;
  // Detaches from both events before the waiter leaves scope, on every path: also when attaching
  // the second one throws (out of memory), which would leave the first one pointing at a dead
  // waiter. Detaching an event that never attached it does nothing.
  struct DetachBoth {
    Event& first;
    Event& second;
    EventWaiter* waiter;
    ~DetachBoth() {
      first.Detach(waiter);
      second.Detach(waiter);
    }
  } detach{first, second, &waiter};
  Clock::time_point first_deadline;
  Clock::time_point second_deadline;
  const bool first_set = first.Attach(&waiter, &first_deadline);
  const bool second_set = second.Attach(&waiter, &second_deadline);
  int which = first_set ? 0 : (second_set ? 1 : -1);
  while (which < 0) {
    {
      CriticalSectionGuard wake(waiter.m_csWake);
      const Clock::time_point deadline = std::min(first_deadline, second_deadline);
      auto woken = [&waiter]() WAKEMINDER_REQUIRES(waiter.m_csWake) {
        return waiter.m_pWokenBy != nullptr || waiter.m_bRecheck;
      };
      if (deadline == Clock::time_point::max()) {
        wake.Wait(waiter.m_woken, woken);
      } else {
        wake.WaitUntil(waiter.m_woken, deadline, woken);
      }
      if (waiter.m_pWokenBy != nullptr) {
        which = waiter.m_pWokenBy == &first ? 0 : 1;
        break;
      }
      waiter.m_bRecheck = false;
    }
    // A deadline came or changed: look at both events again.
    if (first.Poll(&first_deadline)) {
      which = 0;
    } else if (second.Poll(&second_deadline)) {
      which = 1;
    }
  }
  return which;
}

}  // namespace platform
