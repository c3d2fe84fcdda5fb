// Locks and events over the C++ standard library's mutexes and condition variables.
#include <algorithm>

#include "platform/kernel/sync.h"

namespace platform {

void CriticalSection::Enter() {
  m_mutex.lock();
}

bool CriticalSection::TryEnter() {
  return m_mutex.try_lock();
}

void CriticalSection::Leave() {
  m_mutex.unlock();
}

// One call of WaitForEither. An event that is set records itself here; an event that gets a new
// deadline asks the waiter to look again, since it may have to wake earlier.
struct EventWaiter {
  Mutex m_mutex;
  Condition m_woken;
  const Event* m_pWokenBy WAKEMINDER_GUARDED_BY(m_mutex) = nullptr;
  bool m_bRecheck WAKEMINDER_GUARDED_BY(m_mutex) = false;

  void Wake(const Event* event, bool is_set) {
    MutexLock lock(m_mutex);
    if (is_set && m_pWokenBy == nullptr) {
      m_pWokenBy = event;
    }
    m_bRecheck = true;
    m_woken.NotifyOne();
  }
};

// Lock order everywhere: an event's mutex, then a waiter's. WaitForEither never holds a waiter's
// mutex while it takes an event's.

Event::Event() = default;
Event::~Event() = default;

void Event::Set() {
  MutexLock lock(m_mutex);
  m_bSet = true;
  WakeLocked();
}

void Event::SetAt(Clock::time_point deadline) {
  MutexLock lock(m_mutex);
  m_deadlines.push_back(deadline);
  WakeLocked();
}

void Event::Reset() {
  MutexLock lock(m_mutex);
  ExpireLocked();
  m_bSet = false;
}

bool Event::IsSet() {
  MutexLock lock(m_mutex);
  return ExpireLocked();
}

void Event::Wait() {
  MutexLock lock(m_mutex);
  while (!ExpireLocked()) {
    const Clock::time_point deadline = NextDeadlineLocked();
    auto changed = [this, deadline]() WAKEMINDER_REQUIRES(m_mutex) {
      return m_bSet || NextDeadlineLocked() < deadline;
    };
    if (deadline == Clock::time_point::max()) {
      lock.Wait(m_changed, changed);
    } else {
      lock.WaitUntil(m_changed, deadline, changed);
    }
  }
}

bool Event::WaitFor(std::chrono::nanoseconds timeout) {
  const Clock::time_point bound = Clock::now() + timeout;
  MutexLock lock(m_mutex);
  while (!ExpireLocked()) {
    if (Clock::now() >= bound) {
      return false;
    }
    const Clock::time_point until = std::min(bound, NextDeadlineLocked());
    lock.WaitUntil(m_changed, until, [this, until]() WAKEMINDER_REQUIRES(m_mutex) {
      return m_bSet || NextDeadlineLocked() < until;
    });
  }
  return true;
}

bool Event::ExpireLocked() {
  if (m_deadlines.empty()) {
    return m_bSet;
  }
  const Clock::time_point now = Clock::now();
  const auto due = std::remove_if(m_deadlines.begin(), m_deadlines.end(),
                                  [now](Clock::time_point d) { return d <= now; });
  if (due != m_deadlines.end()) {
    m_deadlines.erase(due, m_deadlines.end());
    if (!m_bSet) {
      m_bSet = true;
      WakeLocked();
    }
  }
  return m_bSet;
}

Event::Clock::time_point Event::NextDeadlineLocked() const {
  return m_deadlines.empty() ? Clock::time_point::max()
                             : *std::min_element(m_deadlines.begin(), m_deadlines.end());
}

void Event::WakeLocked() {
  m_changed.NotifyAll();
  for (EventWaiter* waiter : m_waiters) {
    waiter->Wake(this, m_bSet);
  }
}

bool Event::Attach(EventWaiter* waiter, Clock::time_point* next_deadline) {
  MutexLock lock(m_mutex);
  m_waiters.push_back(waiter);
  *next_deadline = NextDeadlineLocked();
  return ExpireLocked();
}

bool Event::Poll(Clock::time_point* next_deadline) {
  MutexLock lock(m_mutex);
  const bool is_set = ExpireLocked();
  *next_deadline = NextDeadlineLocked();
  return is_set;
}

void Event::Detach(EventWaiter* waiter) {
  MutexLock lock(m_mutex);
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
      MutexLock lock(waiter.m_mutex);
      const Clock::time_point deadline = std::min(first_deadline, second_deadline);
      auto woken = [&waiter]() WAKEMINDER_REQUIRES(waiter.m_mutex) {
        return waiter.m_pWokenBy != nullptr || waiter.m_bRecheck;
      };
      if (deadline == Clock::time_point::max()) {
        lock.Wait(waiter.m_woken, woken);
      } else {
        lock.WaitUntil(waiter.m_woken, deadline, woken);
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
