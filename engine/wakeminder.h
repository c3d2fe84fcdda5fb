// The alarm object: one alarm time, one repeat record, one receiver, and a worker thread per
// arming.
//
// `Arm` (or `SetAlarm`) starts a worker that reads the local clock, sleeps on a one-shot timer
// (1000 ms while the alarm is more than a second ahead, 1 ms within the last second), notifies the
// receiver when the local time reaches the alarm time, and lets `AdvanceAlarm` compute the next
// alarm time or end the alarm, which disarms the object. `Abort` stops the worker at any time.
//
//   CWakeminder alarm;
//   REPEAT_PARMS every_minute{};                 // interval of 1 minute, 3 more times
//   every_minute.nRepeatType = REPEAT_INTERVAL;
//   every_minute.nMinutes = 1;
//   every_minute.nRepeatCount = 3;
//   alarm.SetRepeat(every_minute);               // 1: installed
//   alarm.SetAlarm(at_8_00, hwnd, 0);            // 1: WM_ALARM_NOTIFY at 8:00, 8:01, 8:02, 8:03
//   alarm.IsArmed();                             // 1 until the worker ends after 8:03
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "engine/repeat_parms.h"
#include "platform/kernel/local_time.h"
#include "platform/kernel/sync.h"
#include "platform/kernel/win_types.h"
#include "platform/kernel/window_message.h"

class CWakeminder;

// A callback receiver: gets the alarm object that fired and the user value given at arming. It runs
// on the worker thread with no lock held.
using ALARM_CALLBACK = void (*)(CWakeminder*, DWORD);

// Posted to the window receiver for every alarm: wParam is the alarm object's address, lParam the
// user value.
inline constexpr UINT WM_ALARM_NOTIFY = WM_USER + 1;

// Threads: one owner thread calls the operations (in the demo program, the user-interface thread);
// each successful arming starts one worker thread running `AlarmThreadProc`. A callback receiver,
// on the worker thread, may call `Abort`, `SetRepeat`, `SetRepeatUntil` and the reading operations
// (also while the owner aborts: once a stop is under way they return at once, `SetRepeat` with 0),
// but must not destroy the object. `IsArmed` and `GetAlarmTime` may be called from any thread.
//
// Locks: the control lock `m_csControl` serialises `SetRepeat`, `Arm`, `Abort` (its wait for the
// worker included) and the worker's fire step; the data lock `m_csData` guards `m_Repeat` and
// `m_ftAlarm`. When both are held the control lock is taken first. The two flags are atomic words
// read without a lock.
class CWakeminder {
 public:
  CWakeminder();
  // Aborts an armed alarm and waits for its worker to end.
  ~CWakeminder();
  CWakeminder(const CWakeminder&) = delete;
  CWakeminder& operator=(const CWakeminder&) = delete;

  // Installs a copy of `repeat` if `ValidateRepeatParms` accepts it and returns 1; returns 0 and
  // keeps the installed record otherwise. On an armed object the next advance uses the new record.
  BOOL SetRepeat(const REPEAT_PARMS& repeat);

  // Sets the installed record's end date to `until` and clears its count and forever flag. On an
  // armed object the alarm therefore ends at its next firing, whatever the date. A date that does
  // not convert (30 February) changes nothing.
  //   SetRepeatUntil({2030, 1, 0, 1, 0, 0, 0, 0});   // ftUntil 1 Jan 2030, nRepeatCount 0
  void SetRepeatUntil(const SYSTEMTIME& until);

  // Arms the alarm for the local time `alarm` with a callback receiver (or none) and `user`, and
  // starts the worker; returns 1. Clears the window and event receivers, so that the callback is
  // the one notified. Returns 0 with nothing changed on an armed object, and 0 with the object
  // disarmed when no worker can start.
  BOOL Arm(FILETIME alarm, ALARM_CALLBACK callback, DWORD user);

  // Arms the alarm with the window receiver `hwnd` (the event receiver cleared, no callback):
  // every alarm posts WM_ALARM_NOTIFY(this, user) to it. Returns as `Arm` does.
  BOOL SetAlarm(FILETIME alarm, HWND hwnd, DWORD user);

  // Stops the alarm: returns 1 once the worker has ended and the object is disarmed, 0 if the
  // object was not armed. Called from a callback receiver it returns 1 at once and the worker ends
  // when the callback returns; no further notification follows.
  BOOL Abort();

  // 1 while the object is armed, from the moment `Arm` returns 1 until its worker has ended.
  BOOL IsArmed() const;

  // The next alarm time; on a disarmed object the last one armed or computed (0 before the first
  // arming).
  FILETIME GetAlarmTime() const;

 private:
  friend class CWakeminderTestAccess;  // test seam in tests/engine

  // The worker of one arming; returns 0 when it ends.
  static unsigned AlarmThreadProc(CWakeminder* self);
  // Stores the alarm time, callback and user value and starts the worker, leaving the window and
  // event receivers as they are. Takes the control lock.
  BOOL StartArming(FILETIME alarm, ALARM_CALLBACK callback, DWORD user);
  // Notifies the first receiver that is set: event, else window, else callback.
  void Notify();
  // Runs the advance step under both locks; false when the worker must leave its loop.
  bool FireStep();
  // Joins the worker that `m_hThread` holds, if any. Under the control lock.
  void JoinWorker();
  // Enters the control lock. On this object's worker thread it gives up and returns false once a
  // stop is requested, since an Abort holding the lock may be waiting for this very thread.
  bool EnterControl();

  FILETIME m_ftAlarm;            // data lock; the running worker, its only writer, reads it without
  ALARM_CALLBACK m_pfnCallback;  // changed only while disarmed
  DWORD m_dwUser;                // changed only while disarmed
  HWND m_hNotifyWnd;             // changed only while disarmed
  std::shared_ptr<platform::Event> m_hNotifyEvent;  // changed only while disarmed; null unless a
                                                    // test seam sets it
  std::shared_ptr<platform::Event> m_hAbortEvent;   // created once; the event is thread-safe
  mutable platform::CriticalSection m_csData;       // the data lock
  REPEAT_PARMS m_Repeat;                            // data lock
  platform::CriticalSection m_csControl;            // the control lock
  std::atomic<std::int32_t> m_bStop;                // no lock; written under the control lock
  std::atomic<std::int32_t> m_bArmed;               // no lock; set under the control lock
  std::thread m_hThread;                            // control lock

  // Test seam: while positive, each arming fails to start its worker and counts one down.
  static std::atomic<std::int32_t> s_nFailThreadStarts;
  // Test seam: when set, every worker calls it first, before it looks at the stop flag.
  static std::atomic<void (*)()> s_pfnWorkerStarted;
};
