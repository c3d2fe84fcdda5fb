// Events for threads that wait on each other, and the lock they stand on.
//
// An `Event` is a manual-reset flag: once set it stays set, releasing every waiter, until someone
// resets it. An event can also be told to set itself at a moment on the steady clock (`SetAt`, the
// base of the one-shot timer); a thread waiting on it then sleeps to that absolute deadline
// itself, so a timed wake-up costs one kernel timer and no other thread. `WaitForEither` waits on
// two events at once and tells which one ended the wait, which is how a worker sleeps on "timer
// expired or abort requested":
//
//   platform::Event timer, abort;
//   timer.SetAt(std::chrono::steady_clock::now() + std::chrono::milliseconds(5));
//   int which = platform::WaitForEither(timer, abort);   // 0 about 5 ms later: `timer` is set
//
// Events cannot be copied or moved: waiters hold their addresses. The lock, `CriticalSection`
// with its scoped `CriticalSectionGuard`, is critical_section.h's, which this header brings in.
//
// On Windows an event is a manual-reset kernel event (signalled only while some thread waits on
// it, so an idle set and reset costs no system call), a pending deadline is a high-resolution
// waitable timer owned by the event (closed with it, so it cannot fire into a released event), and
// `WaitForEither` is one `WaitForMultipleObjects` on both events and both timers. An event that
// cannot get its two kernel objects ends the process, as a failed allocation would: it could
// neither wait nor report.
#pragma once

#include <chrono>
#include <vector>

#include "platform/kernel/critical_section.h"
#include "platform/kernel/event_deadlines.h"
#include "platform/kernel/thread_annotations.h"

namespace platform {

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

  CriticalSection m_csState;
  bool m_bSet WAKEMINDER_GUARDED_BY(m_csState) = false;
  // Pending SetAt moments.
  EventDeadlines m_deadlines WAKEMINDER_GUARDED_BY(m_csState);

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
  // The kernel event follows m_bSet only while a thread waits in the kernel, so that setting and
  // resetting an event nobody waits on costs no system call.
  bool m_bKernelSet WAKEMINDER_GUARDED_BY(m_csState) = false;
  int m_nWaiters WAKEMINDER_GUARDED_BY(m_csState) = 0;
  // The deadline the timer is running for; Clock::time_point::max() while it is stopped.
  Clock::time_point m_timerDue WAKEMINDER_GUARDED_BY(m_csState) = (Clock::time_point::max)();
#else
  // Turns deadlines that have come into the set state; returns m_bSet.
  bool ExpireLocked() WAKEMINDER_REQUIRES(m_csState);
  // Releases every waiter.
  void WakeLocked() WAKEMINDER_REQUIRES(m_csState);
  // Adds a waiter to wake on a change; returns whether the event is set, with the next deadline.
  bool Attach(EventWaiter* waiter, Clock::time_point* next_deadline)
      WAKEMINDER_EXCLUDES(m_csState);
  // Whether the event is set now, with the next deadline.
  bool Poll(Clock::time_point* next_deadline) WAKEMINDER_EXCLUDES(m_csState);
  void Detach(EventWaiter* waiter) WAKEMINDER_EXCLUDES(m_csState);

  Condition m_changed;  // signalled under m_csState on Set and SetAt
  // WaitForEither calls under way.
  std::vector<EventWaiter*> m_waiters WAKEMINDER_GUARDED_BY(m_csState);
#endif
};

// Blocks until `first` or `second` is set, with no time-out. Returns 0 when `first` ended the wait
// (also when both are set on entry) and 1 when `second` did.
int WaitForEither(Event& first, Event& second);

}  // namespace platform
