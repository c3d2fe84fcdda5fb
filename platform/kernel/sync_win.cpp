// Locks and events over Win32: slim reader/writer locks, manual-reset kernel events, and
// high-resolution waitable timers for the deadlines, all waited on with WaitForMultipleObjects.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/sync.h"

// Older headers lack the flag; systems that do not know it refuse it, and the timer falls back to
// the ordinary kind.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform {
namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is held in one pointer");

SRWLOCK* AsSrwLock(void** storage) {
  return reinterpret_cast<SRWLOCK*>(storage);
}

constexpr std::uint32_t kNoTimeout = INFINITE;

// Milliseconds from now to `deadline`, rounded up so that a wait never ends before it.
std::uint32_t MillisecondsUntil(Event::Clock::time_point deadline) {
  const auto left = deadline - Event::Clock::now();
  if (left <= Event::Clock::duration::zero()) {
    return 0;
  }
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
  return ms >= static_cast<long long>(kNoTimeout) ? kNoTimeout - 1 : static_cast<std::uint32_t>(ms);
}

HANDLE MakeEvent() {
  HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (event == nullptr) {
    // Out of kernel objects: an event that cannot be made cannot be waited on, and waiting
    // forever or returning at once would both be a silent wrong answer.
    std::abort();
  }
  return event;
}

}  // namespace

void CriticalSection::Enter() {
  ::AcquireSRWLockExclusive(AsSrwLock(&m_srwLock));
}

bool CriticalSection::TryEnter() {
  return ::TryAcquireSRWLockExclusive(AsSrwLock(&m_srwLock)) != 0;
}

void CriticalSection::Leave() {
  ::ReleaseSRWLockExclusive(AsSrwLock(&m_srwLock));
}

Event::Event() : m_hEvent(MakeEvent()) {}

Event::~Event() {
  // The timer dies with the event: a deadline still pending can never fire into it afterwards.
  CriticalSectionGuard state(m_csState);
  if (m_hTimer != nullptr) {
    ::CancelWaitableTimer(m_hTimer);
    ::CloseHandle(m_hTimer);
  }
  ::CloseHandle(m_hEvent);
}

void Event::Set() {
  ::SetEvent(m_hEvent);
}

void Event::SetAt(Clock::time_point deadline) {
  CriticalSectionGuard state(m_csState);
  m_deadlines.push_back(deadline);
  ExpireLocked();
}

void Event::Reset() {
  CriticalSectionGuard state(m_csState);
  ExpireLocked();
  ::ResetEvent(m_hEvent);
}

bool Event::IsSet() {
  return Prepare().set;
}

void Event::Wait() {
  for (;;) {
    const WaitTarget target = Prepare();
    if (target.set) {
      return;
    }
    HANDLE handles[2] = {target.event, target.timer};
    if (::WaitForMultipleObjects(target.timer != nullptr ? 2 : 1, handles, FALSE,
                                 target.timeout_ms) == WAIT_OBJECT_0 + 1) {
      TimerFired();
    }
  }
}

bool Event::WaitFor(std::chrono::nanoseconds timeout) {
  const Clock::time_point bound = Clock::now() + timeout;
  for (;;) {
    const WaitTarget target = Prepare();
    if (target.set) {
      return true;
    }
    if (Clock::now() >= bound) {
      return false;
    }
    HANDLE handles[2] = {target.event, target.timer};
    const std::uint32_t until_bound = std::max<std::uint32_t>(MillisecondsUntil(bound), 1);
    if (::WaitForMultipleObjects(target.timer != nullptr ? 2 : 1, handles, FALSE,
                                 std::min(until_bound, target.timeout_ms)) == WAIT_OBJECT_0 + 1) {
      TimerFired();
    }
  }
}

Event::WaitTarget Event::Prepare() {
  CriticalSectionGuard state(m_csState);
  ExpireLocked();
  WaitTarget target{::WaitForSingleObject(m_hEvent, 0) == WAIT_OBJECT_0, m_hEvent, nullptr,
                    kNoTimeout};
  if (!m_deadlines.empty()) {
    if (m_hTimer != nullptr) {
      target.timer = m_hTimer;
    } else {
      target.timeout_ms = MillisecondsUntil(m_timerDue);
    }
  }
  return target;
}

void Event::TimerFired() {
  CriticalSectionGuard state(m_csState);
  // The wait that saw the timer took its signal: it runs for nothing now. Expiring sets the event
  // for the deadlines that have come and starts the timer again for any left, also for one the
  // timer reached a moment early.
  m_timerDue = Clock::time_point::max();
  ExpireLocked();
}

void Event::ExpireLocked() {
  if (m_deadlines.empty()) {
    return;
  }
  const Clock::time_point now = Clock::now();
  const auto due = std::remove_if(m_deadlines.begin(), m_deadlines.end(),
                                  [now](Clock::time_point d) { return d <= now; });
  if (due != m_deadlines.end()) {
    m_deadlines.erase(due, m_deadlines.end());
    ::SetEvent(m_hEvent);
  }
  ProgramTimerLocked();
}

void Event::ProgramTimerLocked() {
  const Clock::time_point next = m_deadlines.empty()
                                     ? Clock::time_point::max()
                                     : *std::min_element(m_deadlines.begin(), m_deadlines.end());
  if (next == m_timerDue) {
    return;
  }
  m_timerDue = next;
  if (m_hTimer == nullptr && next != Clock::time_point::max()) {
    m_hTimer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                        TIMER_ALL_ACCESS);
    if (m_hTimer == nullptr) {
      m_hTimer = ::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
    }
    // Without any timer, waiters fall back to a time-out at the deadline (see Prepare).
  }
  if (m_hTimer == nullptr) {
    return;
  }
  if (next == Clock::time_point::max()) {
    ::CancelWaitableTimer(m_hTimer);
    return;
  }
  // A relative due time (negative, in 100 ns units) runs on the same monotonic time as the steady
  // clock, so a change of the wall clock cannot move it. Rounded up: never before the deadline.
  const auto left = std::chrono::duration_cast<std::chrono::nanoseconds>(next - Clock::now());
  LARGE_INTEGER due;
  due.QuadPart = -std::max<LONGLONG>((left.count() + 99) / 100, 1);
  ::SetWaitableTimer(m_hTimer, &due, 0, nullptr, nullptr, FALSE);
}

int WaitForEither(Event& first, Event& second) {
  for (;;) {
    const Event::WaitTarget a = first.Prepare();
    if (a.set) {
      return 0;
    }
    const Event::WaitTarget b = second.Prepare();
    if (b.set) {
      return 1;
    }
    // The events come first, so that WAIT_OBJECT_0 + 0 or + 1 names the one that was set (the
    // lower index when both are). A timer that fires only sends the loop round to Prepare, which
    // turns its deadline into the event's set state.
    HANDLE handles[4] = {a.event, b.event};
    Event* timer_of[4] = {};
    DWORD count = 2;
    if (a.timer != nullptr) {
      timer_of[count] = &first;
      handles[count++] = a.timer;
    }
    if (b.timer != nullptr) {
      timer_of[count] = &second;
      handles[count++] = b.timer;
    }
    const DWORD woken =
        ::WaitForMultipleObjects(count, handles, FALSE, std::min(a.timeout_ms, b.timeout_ms));
    if (woken == WAIT_OBJECT_0) {
      return 0;
    }
    if (woken == WAIT_OBJECT_0 + 1) {
      return 1;
    }
    if (woken >= WAIT_OBJECT_0 + 2 && woken < WAIT_OBJECT_0 + count) {
      timer_of[woken - WAIT_OBJECT_0]->TimerFired();
    }
  }
}

}  // namespace platform
