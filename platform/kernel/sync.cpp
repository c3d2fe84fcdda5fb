/*
 * Builds the lock, the events and the two-event wait on the standard mutex and condition variable.
 * No thread serves the deadlines: a due one takes effect when some call runs ExpireLocked, so a
 * waiting thread sleeps to the earliest deadline and expires it itself. Set, SetAt and expiry go
 * through WakeLocked, which notifies threads blocked on the event and passes the news to each
 * attached EventWaiter.
 */
#include "platform/kernel/sync.h"

#include <algorithm>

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
  std::mutex mutex;
  std::condition_variable woken;
  const Event* woken_by = nullptr;  // guarded by mutex
  bool recheck = false;             // guarded by mutex

  void Wake(const Event* event, bool is_set) {
    std::lock_guard lock(mutex);
    // The first event to report is kept; a later one cannot overwrite it.
    if (is_set && woken_by == nullptr) {
      woken_by = event;
    }
    recheck = true;
    woken.notify_one();
  }
};

// Lock order everywhere: an event's mutex, then a waiter's. WaitForEither never holds a waiter's
// mutex while it takes an event's.

void Event::Set() {
  std::lock_guard lock(mutex_);
  set_ = true;
  WakeLocked();
}

void Event::SetAt(Clock::time_point deadline) {
  std::lock_guard lock(mutex_);
  deadlines_.push_back(deadline);
  WakeLocked();
}

void Event::Reset() {
  std::lock_guard lock(mutex_);
  // Uses up deadlines already due, so that this reset covers them. With one due at 5 ms and a
  // reset at 7 ms, skipping this would let the next check set the event again.
  ExpireLocked();
  set_ = false;
}

bool Event::IsSet() {
  std::lock_guard lock(mutex_);
  return ExpireLocked();
}

void Event::Wait() {
  std::unique_lock lock(mutex_);
  while (!ExpireLocked()) {
    const Clock::time_point deadline = NextDeadlineLocked();
    // An earlier deadline must end the sleep too: for a thread sleeping to 10 ms, SetAt for 5 ms
    // makes this true and the loop sleeps again, to 5 ms.
    auto changed = [this, deadline] { return set_ || NextDeadlineLocked() < deadline; };
    if (deadline == Clock::time_point::max()) {
      changed_.wait(lock, changed);
    } else {
      changed_.wait_until(lock, deadline, changed);
    }
  }
}

bool Event::WaitFor(std::chrono::nanoseconds timeout) {
  const Clock::time_point bound = Clock::now() + timeout;
  std::unique_lock lock(mutex_);
  // The state is checked before the bound, so a zero timeout still reports an event that is set.
  while (!ExpireLocked()) {
    if (Clock::now() >= bound) {
      return false;
    }
    const Clock::time_point until = std::min(bound, NextDeadlineLocked());
    changed_.wait_until(lock, until,
                        [this, until] { return set_ || NextDeadlineLocked() < until; });
  }
  return true;
}

bool Event::ExpireLocked() {
  if (deadlines_.empty()) {
    return set_;
  }
  const Clock::time_point now = Clock::now();
  // Deadlines that are due together are dropped together and set the event once.
  const auto due = std::remove_if(deadlines_.begin(), deadlines_.end(),
                                  [now](Clock::time_point d) { return d <= now; });
  if (due != deadlines_.end()) {
    deadlines_.erase(due, deadlines_.end());
    if (!set_) {
      set_ = true;
      WakeLocked();
    }
  }
  return set_;
}

Event::Clock::time_point Event::NextDeadlineLocked() const {
  return deadlines_.empty() ? Clock::time_point::max()
                            : *std::min_element(deadlines_.begin(), deadlines_.end());
}

void Event::WakeLocked() {
  changed_.notify_all();
  for (EventWaiter* waiter : waiters_) {
    waiter->Wake(this, set_);
  }
}

bool Event::Attach(EventWaiter* waiter, Clock::time_point* next_deadline) {
  std::lock_guard lock(mutex_);
  // Joins the list under the same lock as the state check, so a Set comes either before it and is
  // returned, or after it and finds the waiter.
  waiters_.push_back(waiter);
  *next_deadline = NextDeadlineLocked();
  return ExpireLocked();
}

bool Event::Poll(Clock::time_point* next_deadline) {
  std::lock_guard lock(mutex_);
  const bool is_set = ExpireLocked();
  *next_deadline = NextDeadlineLocked();
  return is_set;
}

void Event::Detach(EventWaiter* waiter) {
  std::lock_guard lock(mutex_);
  waiters_.erase(std::remove(waiters_.begin(), waiters_.end(), waiter), waiters_.end());
}

int WaitForEither(Event& first, Event& second) {
  using Clock = Event::Clock;
  EventWaiter waiter;
  Clock::time_point first_deadline;
  Clock::time_point second_deadline;
  const bool first_set = first.Attach(&waiter, &first_deadline);
  const bool second_set = second.Attach(&waiter, &second_deadline);
  int which = first_set ? 0 : (second_set ? 1 : -1);
  while (which < 0) {
    {
      std::unique_lock lock(waiter.mutex);
      const Clock::time_point deadline = std::min(first_deadline, second_deadline);
      auto woken = [&waiter] { return waiter.woken_by != nullptr || waiter.recheck; };
      if (deadline == Clock::time_point::max()) {
        waiter.woken.wait(lock, woken);
      } else {
        waiter.woken.wait_until(lock, deadline, woken);
      }
      // The record outlasts a Reset that follows the Set, so the wait still ends.
      if (waiter.woken_by != nullptr) {
        which = waiter.woken_by == &first ? 0 : 1;
        break;
      }
      // Cleared before the polls: a deadline added while they run raises it again, and the next
      // wait returns at once.
      waiter.recheck = false;
    }
    // A deadline came or changed: look at both events again.
    if (first.Poll(&first_deadline)) {
      which = 0;
    } else if (second.Poll(&second_deadline)) {
      which = 1;
    }
  }
  // After both detach calls no event can reach the waiter, which then leaves scope.
  first.Detach(&waiter);
  second.Detach(&waiter);
  return which;
}

}  // namespace platform
