// One-shot timers that set an event when they expire.
//
// A worker that must wake up later starts a one-shot timer on an event and then waits on that
// event (often together with an abort event). The pending timer is a deadline held by the event
// itself, not by a timer thread: it goes when the event goes, so it can never reach a released
// event. On Linux whoever waits on the event sleeps to the absolute deadline; on Windows the event
// owns a high-resolution waitable timer. A thousand pending timers are a thousand deadlines and no
// thread.
//
// The resolution is one millisecond, as a multimedia timer's: a timer expires when the system
// clock's millisecond `delay` after the current one begins, so that a worker polling a wall clock
// of millisecond resolution wakes just after each millisecond begins, even when its own wake-up
// came late in the last one.
//
//   platform::Event event;
//   platform::StartOneShotTimer(1000, event);   // 999 to 1000 ms later, on a whole millisecond
//   event.Wait();                                // event.IsSet() is now true
#pragma once

#include "platform/kernel/sync.h"
#include "platform/kernel/win_types.h"

namespace platform {

// Sets `event` once, more than `delay_ms` - 1 and at most `delay_ms` milliseconds from now, on
// the start of a millisecond of the system clock (a delay of 0 expires at once). Starting never
// fails: the timer is a deadline the event holds. The event must outlive the call only; destroying
// it drops the timer. Thread-safe.
void StartOneShotTimer(DWORD delay_ms, Event& event);

// Lets the calling thread's timed waits end within about a microsecond of their deadline instead
// of the kernel's default slack of 50 µs, on Linux. For threads that wait on one-shot timers. On
// Windows it does nothing: the high-resolution timers are not rounded to the system tick.
void UseFineTimerSlack();

}  // namespace platform
