// Events over Win32: manual-reset kernel events, and high-resolution waitable timers for the
// deadlines, all waited on with WaitForMultipleObjects.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/sync.h"
#include "platform/kernel/wait_timeout_native.h"

// Older headers lack the flag; systems that do not know it refuse it, and the timer falls back to
// the ordinary kind.
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace platform {
namespace {

// Out of kernel objects, an event cannot be made or waited on, and waiting forever or returning at
// once would both be a silent wrong answer: the process ends, as on a failed allocation.
HANDLE Made(HANDLE handle) {
  if (handle == nullptr) {
    std::abort();
  }
  return handle;
}

HANDLE MakeEvent() {
  return Made(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
}

// A synchronization timer: a wait that sees it fire takes the signal. High resolution where the
// system has it (Windows 10 1803 and later), else the ordinary kind, which runs on the system tick.
HANDLE MakeTimer() {
  HANDLE timer = ::CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                          TIMER_ALL_ACCESS);
  return timer != nullptr ? timer
                          : Made(::CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS));
}

}  // namespace

Event::Event() : m_hEvent(MakeEvent()), m_hTimer(MakeTimer()) {}

Event::~Event() {
  // The timer dies with the event: a deadline still pending can never fire into it afterwards.
  ::CancelWaitableTimer(m_hTimer);
  ::CloseHandle(m_hTimer);
  ::CloseHandle(m_hEvent);
}

void Event::Set() {
  CriticalSectionGuard state(m_csState);
  SetLocked();
}

void Event::SetAt(Clock::time_point deadline) {
  CriticalSectionGuard state(m_csState);
  m_deadlines.Add(deadline);
  ExpireLocked();
}

void Event::Reset() {
  CriticalSectionGuard state(m_csState);
  ExpireLocked();
  m_bSet = false;
  if (m_bKernelSet) {
    ::ResetEvent(m_hEvent);
    m_bKernelSet = false;
  }
}

bool Event::IsSet() {
  CriticalSectionGuard state(m_csState);
  ExpireLocked();
  return m_bSet;
}

void Event::Wait() {
  HANDLE handles[2] = {m_hEvent, m_hTimer};
  while (!BeginWait()) {
    EndWait(::WaitForMultipleObjects(2, handles, FALSE, INFINITE) == WAIT_OBJECT_0 + 1);
  }
}

bool Event::WaitFor(std::chrono::nanoseconds timeout) {
  const Clock::time_point bound = Clock::now() + timeout;
  HANDLE handles[2] = {m_hEvent, m_hTimer};
  while (!BeginWait()) {
    if (Clock::now() >= bound) {
      EndWait(false);
      return false;
    }
    const DWORD wait_ms = std::max<DWORD>(native::TimeoutMilliseconds(bound - Clock::now()), 1);
    EndWait(::WaitForMultipleObjects(2, handles, FALSE, wait_ms) == WAIT_OBJECT_0 + 1);
  }
  return true;
}

bool Event::BeginWait() {
  CriticalSectionGuard state(m_csState);
  ExpireLocked();
  if (m_bSet) {
    return true;
  }
  ++m_nWaiters;
  return false;
}

void Event::EndWait(bool timer_fired) {
  CriticalSectionGuard state(m_csState);
  --m_nWaiters;
  if (timer_fired) {
    m_timerDue = Clock::time_point::max();  // the timer's signal is spent: it runs for nothing
  }
  ExpireLocked();
}

void Event::SetLocked() {
  m_bSet = true;
  if (m_nWaiters > 0 && !m_bKernelSet) {
    ::SetEvent(m_hEvent);
    m_bKernelSet = true;
  }
}

void Event::ExpireLocked() {
  if (m_deadlines.DropDue()) {
    SetLocked();
  }
  ProgramTimerLocked();
}

void Event::ProgramTimerLocked() {
  const Clock::time_point next = m_deadlines.Next();
  if (next == m_timerDue) {
    return;
  }
  m_timerDue = next;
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
  // The events come first, so that WAIT_OBJECT_0 + 0 or + 1 names the one that was set (the lower
  // index when both are). A timer that fires sends the loop round, which turns its deadline into
  // the event's set state; a deadline added meanwhile reprograms a timer that is already in the
  // wait, so it needs no wake-up of its own.
  HANDLE handles[4] = {first.m_hEvent, second.m_hEvent, first.m_hTimer, second.m_hTimer};
  for (;;) {
    if (first.BeginWait()) {
      return 0;
    }
    if (second.BeginWait()) {
      first.EndWait(false);
      return 1;
    }
    const DWORD woken = ::WaitForMultipleObjects(4, handles, FALSE, INFINITE);
    first.EndWait(woken == WAIT_OBJECT_0 + 2);
    second.EndWait(woken == WAIT_OBJECT_0 + 3);
    if (woken == WAIT_OBJECT_0 || woken == WAIT_OBJECT_0 + 1) {
      return static_cast<int>(woken - WAIT_OBJECT_0);
    }
  }
}

}  // namespace platform
