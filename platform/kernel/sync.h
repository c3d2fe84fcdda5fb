// Locks and events for threads that wait on each other.
//
// A `CriticalSection` is a plain mutex, entered through a `CriticalSectionGuard` so that every
// return path leaves it. An `Event` is a manual-reset flag: once set it stays set, releasing every
// waiter, until someone resets it. An event can also be told to set itself at a moment on the
// steady clock (`SetAt`, the base of the one-shot timer); a thread waiting on it then sleeps to
// that absolute deadline itself, so a timed wake-up costs one kernel timer and no other thread.
// `WaitForEither` waits on two events at once and tells which one ended the wait, which is how a
// worker sleeps on "timer expired or abort requested":
//
//   platform::Event timer, abort;
//   timer.SetAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
//   int which = platform::WaitForEither(timer, abort);   // 0 about 5 ms later: `timer` is set
//
// None of these types can be copied or moved: waiters hold their addresses.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/kernel/thread_annotations.h"

namespace platform {

// Mutual exclusion between threads; not recursive. Clang's thread-safety analysis knows it as a
// lock, so a field marked WAKEMINDER_GUARDED_BY(section) is checked at compile time.
class WAKEMINDER_CAPABILITY("mutex") CriticalSection {
 public:
  CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Blocks until this thread holds the lock.
  void Enter() WAKEMINDER_ACQUIRE();
  // Takes the lock if it is free and returns true; returns false at once otherwise.
  bool TryEnter() WAKEMINDER_TRY_ACQUIRE(true);
  // Releases the lock, which this thread must hold.
  void Leave() WAKEMINDER_RELEASE();

 private:
  std::mutex m_mutex;
};

// Holds a critical section from construction to the end of its scope.
class WAKEMINDER_SCOPED_CAPABILITY CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& section) WAKEMINDER_ACQUIRE(section)
      : m_section(section) {
    m_section.Enter();
  }
  // Takes over a critical section that this thread has already entered (after `TryEnter`).
  CriticalSectionGuard(CriticalSection& section, std::adopt_lock_t) WAKEMINDER_REQUIRES(section)
      : m_section(section) {}
  ~CriticalSectionGuard() WAKEMINDER_RELEASE() { m_section.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

 private:
  CriticalSection& m_section;
};

struct EventWaiter;

// A manual-reset event, created unset. Every member is thread-safe.
class Event {
 public:
  using Clock = std::chrono::steady_clock;

  Event() = default;
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Sets the event and releases every thread waiting on it; it stays set until `Reset`.
  void Set();
  // Sets the event once, when the steady clock reaches `deadline` (at once if it has). Several
  // deadlines may be pending; each sets the event once. `Reset` does not cancel a future one.
  void SetAt(Clock::time_point deadline);
  // Clears the event; later waits block until the next `Set` or pending deadline.
  void Reset();
  // True while the event is set.
  bool IsSet();
  // Blocks until the event is set (returns at once if it already is).
  void Wait();
  // Blocks until the event is set or `timeout` has passed; true if it is set.
  bool WaitFor(std::chrono::nanoseconds timeout);

 private:
  friend int WaitForEither(Event& first, Event& second);
  // Turns deadlines that have come into the set state; returns set_. Under mutex_.
  bool ExpireLocked();
  // The earliest pending deadline, or Clock::time_point::max() for none. Under mutex_.
  Clock::time_point NextDeadlineLocked() const;
  // Releases every waiter; under mutex_.
  void WakeLocked();
  // Adds a waiter to wake on a change; returns whether the event is set, with the next deadline.
  bool Attach(EventWaiter* waiter, Clock::time_point* next_deadline);
  // Whether the event is set now, with the next deadline.
  bool Poll(Clock::time_point* next_deadline);
  void Detach(EventWaiter* waiter);

  std::mutex mutex_;
  bool set_ = false;                          // guarded by mutex_
  std::vector<Clock::time_point> deadlines_;  // guarded by mutex_: pending SetAt moments
  std::condition_variable changed_;           // signalled under mutex_ on Set and SetAt
  std::vector<EventWaiter*> waiters_;         // guarded by mutex_: WaitForEither calls under way
};

// Blocks until `first` or `second` is set, with no time-out. Returns 0 when `first` ended the wait
// (also when both are set on entry) and 1 when `second` did.
int WaitForEither(Event& first, Event& second);

}  // namespace platform
