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
//
// On Windows the same types stand on the native objects: a critical section is a slim
// reader/writer lock taken exclusively, an event is a manual-reset kernel event (signalled only
// while some thread waits on it, so an idle set and reset costs no system call), a pending deadline
// is a high-resolution waitable timer owned by the event (closed with it, so it cannot fire into a
// released event), and `WaitForEither` is one `WaitForMultipleObjects` on both events and both
// timers. An event that cannot get its two kernel objects ends the process, as a failed allocation
// would: it could neither wait nor report.
#pragma once

#include <chrono>
#include <mutex>
#include <vector>

#include "platform/kernel/mutex.h"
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
#if defined(_WIN32)
  void* m_srwLock = nullptr;  // an SRWLOCK: one pointer, all zero when free
#else
  std::mutex m_mutex;
#endif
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

#if !defined(_WIN32)
struct EventWaiter;
#endif

// A manual-reset event, created unset. Every member is thread-safe.
class Event {
 public:
  using Clock = std::chrono::steady_clock;

  Event();
  ~Event();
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

#if defined(_WIN32)
  // Before a wait: expires what is due and returns true if the event is set; otherwise counts the
  // caller as a waiter, which must then wait on m_hEvent and m_hTimer and call EndWait.
  bool BeginWait() WAKEMINDER_EXCLUDES(m_csState);
  // After a wait: uncounts the waiter; `timer_fired` when the wait took the timer's signal, which
  // restarts the timer for the deadlines left (also for one the timer reached a moment early).
  void EndWait(bool timer_fired) WAKEMINDER_EXCLUDES(m_csState);
  // Sets the event, and the kernel event too while a thread waits on it.
  void SetLocked() WAKEMINDER_REQUIRES(m_csState);
  // Turns deadlines that have come into the set state and points the timer at the next one.
  void ExpireLocked() WAKEMINDER_REQUIRES(m_csState);
  // Points the timer at the earliest pending deadline, or stops it when there is none.
  void ProgramTimerLocked() WAKEMINDER_REQUIRES(m_csState);

  // Kernel handles, made by the constructor: the manual-reset event, and the timer that every
  // wait on the event also waits on, running for the earliest pending deadline.
  void* const m_hEvent;
  void* const m_hTimer;
  CriticalSection m_csState;
  // The event's state. The kernel event follows it only while a thread waits in the kernel, so
  // that setting and resetting an event nobody waits on costs no system call.
  bool m_bSet WAKEMINDER_GUARDED_BY(m_csState) = false;
  bool m_bKernelSet WAKEMINDER_GUARDED_BY(m_csState) = false;
  int m_nWaiters WAKEMINDER_GUARDED_BY(m_csState) = 0;
  std::vector<Clock::time_point> m_deadlines WAKEMINDER_GUARDED_BY(m_csState);
  // The deadline the timer is running for; Clock::time_point::max() while it is stopped.
  Clock::time_point m_timerDue WAKEMINDER_GUARDED_BY(m_csState) = Clock::time_point::max();
#else
  // Turns deadlines that have come into the set state; returns m_bSet.
  bool ExpireLocked() WAKEMINDER_REQUIRES(m_mutex);
  // The earliest pending deadline, or Clock::time_point::max() for none.
  Clock::time_point NextDeadlineLocked() const WAKEMINDER_REQUIRES(m_mutex);
  // Releases every waiter.
  void WakeLocked() WAKEMINDER_REQUIRES(m_mutex);
  // Adds a waiter to wake on a change; returns whether the event is set, with the next deadline.
  bool Attach(EventWaiter* waiter, Clock::time_point* next_deadline) WAKEMINDER_EXCLUDES(m_mutex);
  // Whether the event is set now, with the next deadline.
  bool Poll(Clock::time_point* next_deadline) WAKEMINDER_EXCLUDES(m_mutex);
  void Detach(EventWaiter* waiter) WAKEMINDER_EXCLUDES(m_mutex);

  Mutex m_mutex;
  bool m_bSet WAKEMINDER_GUARDED_BY(m_mutex) = false;
  // Pending SetAt moments.
  std::vector<Clock::time_point> m_deadlines WAKEMINDER_GUARDED_BY(m_mutex);
  Condition m_changed;  // signalled under m_mutex on Set and SetAt
  // WaitForEither calls under way.
  std::vector<EventWaiter*> m_waiters WAKEMINDER_GUARDED_BY(m_mutex);
#endif
};

// Blocks until `first` or `second` is set, with no time-out. Returns 0 when `first` ended the wait
// (also when both are set on entry) and 1 when `second` did.
int WaitForEither(Event& first, Event& second);

}  // namespace platform
