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
#include "platform/kernel/thread_annotations.h"
#include "platform/kernel/win_types.h"
#include "platform/kernel/window_message.h"

class CWakeminder;

// A callback receiver: gets the alarm object that fired and the user value given at arming. It runs
// on the worker thread with no lock held, and should not throw: an exception from it ends the alarm
// as a failure of the worker does (see the class comment).
using ALARM_CALLBACK = void (*)(CWakeminder*, DWORD);

// Posted to the window receiver for every alarm: wParam is the alarm object's address, lParam the
// user value.
inline constexpr UINT WM_ALARM_NOTIFY = WM_USER + 1;

// Threads: one owner thread calls the operations (in the demo program, the user-interface thread);
// each successful arming starts one worker thread running `AlarmThreadProc`. `IsArmed` and
// `GetAlarmTime` may be called from any thread.
//
// Callbacks: a callback receiver runs on its object's worker thread. It may call `Abort`,
// `SetRepeat`, `SetRepeatUntil`, `Arm`, `SetAlarm` and the reading operations of its own object and
// of other alarm objects. While a stop of the object it calls is under way (an `Abort` holds that
// object's control lock and waits for its worker) a call returns at once: `Abort` with 1,
// `SetRepeat`, `Arm` and `SetAlarm` with 0.
//
// Abort from a callback: on the callback's own object it cannot wait, since the worker it would
// wait for is the caller. On another object it waits for that object's worker, as from the owner,
// unless that worker is itself waiting, directly or through a chain of such aborts, for the
// caller's worker: waiting would then close a cycle that nothing could end (A's callback aborts B
// while B's aborts A). When it cannot wait, `Abort` requests the stop and returns 1 at once; the
// stopped worker makes no further advance, notifies nothing after the notification it may be
// delivering right then, and ends by itself; `IsArmed` gives 1 until it has. The owner's next
// `Abort`, arming or the destructor waits for it as usual, so the owner can always destroy every
// object afterwards.
//
//   CWakeminder a, b;                                 // each cancels the other when it fires
//   void CancelOther(CWakeminder* self, DWORD) { (self == &a ? b : a).Abort(); }
//   a.Arm(at_8_00, CancelOther, 0);
//   b.Arm(at_8_00, CancelOther, 0);
//   // At 8:00 both fire. The first Abort to start waits for the other worker; the second finds
//   // that worker waiting for it, returns 1 at once, and both workers end.
//
// A callback must not destroy its own object (the destructor would wait for the very thread it
// runs on), nor an object whose worker may be waiting on the callback's own object: the destructor
// has to wait for that worker, which waits for this one, and since the object cannot outlive its
// destructor there is no way out. No check can make either safe.
//
// Failure: a worker that cannot go on (memory or a system resource runs out, or a callback throws)
// ends as if aborted: the record is cleared, the object disarms, and no exception leaves it.
//
// Locks: the control lock `m_csControl` serialises `SetRepeat`, `Arm`, `Abort` (its wait for the
// worker included) and the worker's fire step; the data lock `m_csData` guards `m_Repeat` and
// `m_ftAlarm`. When both are held the control lock is taken first. The two flags are atomic words
// read without a lock. Clang checks the guarded fields at compile time; the receivers and the user
// value carry no lock annotation because no lock guards them: they change only while the object is
// disarmed, before the worker that reads them starts.
class CWakeminder {
 public:
  CWakeminder();
  // Aborts an armed alarm and waits for its worker to end.
  ~CWakeminder();
  CWakeminder(const CWakeminder&) = delete;
  CWakeminder& operator=(const CWakeminder&) = delete;

  // Installs a copy of `repeat` if `ValidateRepeatParms` accepts it and returns 1; returns 0 and
  // keeps the installed record otherwise. On an armed object the next advance uses the new record;
  // on one that is ending (its worker stopped but not yet gone) the owner's call first waits for
  // the worker, so that the record it installs is the one kept, and a callback's call returns 0.
  BOOL SetRepeat(const REPEAT_PARMS& repeat) WAKEMINDER_EXCLUDES(m_csControl, m_csData);

  // Sets the installed record's end date to `until` and clears its count and forever flag. On an
  // armed object the alarm therefore ends at its next firing, whatever the date. A date that does
  // not convert (30 February) changes nothing.
  //   SetRepeatUntil({2030, 1, 0, 1, 0, 0, 0, 0});   // ftUntil 1 Jan 2030, nRepeatCount 0
  void SetRepeatUntil(const SYSTEMTIME& until) WAKEMINDER_EXCLUDES(m_csData);

  // Arms the alarm for the local time `alarm` with a callback receiver (or none) and `user`, and
  // starts the worker; returns 1. Clears the window and event receivers, so that the callback is
  // the one notified. Returns 0 with nothing changed on an armed object, and 0 with the object
  // disarmed when no worker can start (no thread or no memory for it).
  BOOL Arm(FILETIME alarm, ALARM_CALLBACK callback, DWORD user)
      WAKEMINDER_EXCLUDES(m_csControl, m_csData);

  // Arms the alarm with the window receiver `hwnd` (the event receiver cleared, no callback):
  // every alarm posts WM_ALARM_NOTIFY(this, user) to it. Returns as `Arm` does.
  BOOL SetAlarm(FILETIME alarm, HWND hwnd, DWORD user) WAKEMINDER_EXCLUDES(m_csControl, m_csData);

  // Stops the alarm: returns 1 once the worker has ended and the object is disarmed, 0 if the
  // object was not armed. From a callback it may instead return 1 at once, with the stop requested
  // (see the class comment).
  BOOL Abort() WAKEMINDER_EXCLUDES(m_csControl, m_csData);

  // 1 while the object is armed, from the moment `Arm` returns 1 until its worker has ended.
  BOOL IsArmed() const;

  // The next alarm time; on a disarmed object the last one armed or computed (0 before the first
  // arming).
  FILETIME GetAlarmTime() const WAKEMINDER_EXCLUDES(m_csData);

 private:
  // The worker of one arming; returns 0 when it ends.
  static unsigned AlarmThreadProc(CWakeminder* self);
  // The worker's loop, from its timer event to the end of the alarm. May throw when memory or a
  // system resource runs out; AlarmThreadProc then ends the alarm.
  void RunWorker() WAKEMINDER_EXCLUDES(m_csControl, m_csData);
  // Who an arming notifies; the first one set wins (event, else window, else callback).
  struct Receivers {
    std::shared_ptr<platform::Event> event;
    HWND hwnd;
    ALARM_CALLBACK callback;
  };
  // On a disarmed object, stores the alarm time, the receivers and the user value and starts the
  // worker; returns 0 with nothing changed on an armed one. Takes the control lock.
  BOOL StartArming(FILETIME alarm, Receivers receivers, DWORD user)
      WAKEMINDER_EXCLUDES(m_csControl, m_csData);
  // Starts the worker thread; false when no thread (or no memory for one) can be had.
  bool StartWorker() WAKEMINDER_REQUIRES(m_csControl);
  // Notifies the first receiver that is set: event, else window, else callback.
  void Notify();
  // Runs the advance step under both locks; false when the worker must leave its loop.
  bool FireStep() WAKEMINDER_EXCLUDES(m_csControl, m_csData);
  // Joins the worker that `m_hThread` holds, if any.
  void JoinWorker() WAKEMINDER_REQUIRES(m_csControl);
  // Joins the worker, unless the caller is a worker that this object's worker waits for, directly
  // or through others (then it returns false at once).
  bool JoinWorkerUnlessInCycle() WAKEMINDER_REQUIRES(m_csControl) WAKEMINDER_EXCLUDES(s_csWaits);
  // Enters the control lock. On any alarm object's worker thread it polls instead of blocking and
  // gives up, returning false, once a stop of this armed object is requested, since an Abort
  // holding the lock may be waiting for the calling thread. The polling loop is beyond clang's
  // analysis (the lock's state changes from one turn to the next), so its body is unchecked;
  // callers are checked against the try-acquire contract.
  bool EnterControl()
      WAKEMINDER_TRY_ACQUIRE(true, m_csControl) WAKEMINDER_NO_THREAD_SAFETY_ANALYSIS;
  // The alarm time, read by the running worker. It is the only writer while it runs (under the
  // data lock, for the other readers), so its own reads need no lock: the analysis cannot know
  // which thread reads and is off here.
  FILETIME AlarmTimeOnWorker() const WAKEMINDER_NO_THREAD_SAFETY_ANALYSIS;

  // Read by the running worker without the lock: it is the only writer while it runs.
  FILETIME m_ftAlarm WAKEMINDER_GUARDED_BY(m_csData);
  ALARM_CALLBACK m_pfnCallback;                     // set by StartArming only, while disarmed
  DWORD m_dwUser;                                   // set by StartArming only, while disarmed
  HWND m_hNotifyWnd;                                // set by StartArming only, while disarmed
  std::shared_ptr<platform::Event> m_hNotifyEvent;  // set by StartArming only, while disarmed;
                                                    // every public arming clears it
  std::shared_ptr<platform::Event> m_hAbortEvent;   // created once; the event is thread-safe
  mutable platform::CriticalSection m_csData;       // the data lock
  REPEAT_PARMS m_Repeat WAKEMINDER_GUARDED_BY(m_csData);
  platform::CriticalSection m_csControl;  // the control lock
  std::atomic<std::int32_t> m_bStop;      // no lock; written under the control lock
  std::atomic<std::int32_t> m_bArmed;     // no lock; set under the control lock
  std::thread m_hThread WAKEMINDER_GUARDED_BY(m_csControl);

  // The object whose worker this object's worker waits for inside its Abort, null when none; the
  // links of every object form the chains that an Abort from a callback follows to find a cycle.
  CWakeminder* m_pWaitingFor WAKEMINDER_GUARDED_BY(s_csWaits);
  // Guards every object's m_pWaitingFor, so that looking for a cycle and entering the wait are one
  // step: of two workers about to wait for each other, the second sees the first.
  static platform::CriticalSection s_csWaits;
};
