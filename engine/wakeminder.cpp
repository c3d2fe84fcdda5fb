#include "engine/wakeminder.h"

#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

#include "engine/detail/worker_hooks.h"
#include "platform/kernel/one_shot_timer.h"

platform::CriticalSection CWakeminder::s_csWaits;

namespace {

constexpr DWORD kFarDelayMs = 1000;
constexpr DWORD kNearDelayMs = 1;
// The worker takes the zone's look in none of its waits this close to the alarm, so that the
// reading that fires it never follows a look (one that runs past the end of its millisecond, as
// it can under Wine, would push that reading to the next millisecond).
constexpr std::uint64_t kNoLookBeforeAlarm = 10 * platform::kTicksPerMillisecond;
// How long a worker naps between attempts at a control lock while another thread holds it.
constexpr std::chrono::microseconds kControlLockRetry{50};

// The alarm object whose worker runs on this thread; null on every other thread.
thread_local CWakeminder* t_pRunningWorker = nullptr;

}  // namespace

CWakeminder::CWakeminder()
    : m_ftAlarm{0, 0},
      m_pfnCallback(nullptr),
      m_dwUser(0),
      m_hNotifyWnd(nullptr),
      m_hNotifyEvent(nullptr),
      m_Repeat{},
      m_bStop(0),
      m_bArmed(0),
      m_pWaitingFor(nullptr) {
  m_hAbortEvent = std::make_shared<platform::Event>();
}

CWakeminder::~CWakeminder() {
  Abort();
  platform::CriticalSectionGuard control(m_csControl);
  JoinWorker();
}

BOOL CWakeminder::SetRepeat(const REPEAT_PARMS& repeat) {
  if (!EnterControl()) {
    return 0;
  }
  platform::CriticalSectionGuard control(m_csControl, std::adopt_lock);
  if (!ValidateRepeatParms(repeat)) {
    return 0;
  }
  if (m_bStop.load() != 0 && m_bArmed.load() != 0) {
    // The alarm is ending (by itself, or stopped from a callback) and its worker will clear the
    // record as its last act: a record installed now would be wiped after SetRepeat said 1.
    if (t_pRunningWorker != nullptr) {
      return 0;  // a worker cannot wait here: the ending worker may be waiting for it
    }
    JoinWorker();  // it ends without this lock
  }
  platform::CriticalSectionGuard data(m_csData);
  m_Repeat = repeat;
  return 1;
}

void CWakeminder::SetRepeatUntil(const SYSTEMTIME& until) {
  platform::CriticalSectionGuard data(m_csData);
  // A date that does not convert leaves the record whole rather than ending the alarm for nothing.
  if (SystemTimeToFileTime(&until, &m_Repeat.ftUntil)) {
    m_Repeat.bForever = 0;
    m_Repeat.nRepeatCount = 0;
  }
}

BOOL CWakeminder::Arm(FILETIME alarm, ALARM_CALLBACK callback, DWORD user) {
  if (m_bArmed.load() != 0) {
    return 0;
  }
  // The event and the window come before the callback; a receiver left from an earlier
  // SetAlarm would silently take the callback's notifications.
  return StartArming(alarm, Receivers{nullptr, nullptr, callback}, user);
}

BOOL CWakeminder::StartArming(FILETIME alarm, Receivers receivers, DWORD user) {
  if (!EnterControl()) {
    return 0;
  }
  platform::CriticalSectionGuard control(m_csControl, std::adopt_lock);
  if (m_bArmed.load() != 0) {
    return 0;
  }
  // A worker that ended by itself cleared m_bArmed as its last act; join it before a new one runs.
  JoinWorker();
  {
    platform::CriticalSectionGuard data(m_csData);
    m_ftAlarm = alarm;
  }
  // Only here, under the control lock and on a disarmed object: two threads arming at once (the
  // owner and another object's callback) must not overwrite the receivers of the one that won.
  m_hNotifyEvent = std::move(receivers.event);
  m_hNotifyWnd = receivers.hwnd;
  m_pfnCallback = receivers.callback;
  m_dwUser = user;
  m_bStop.store(0);
  m_bArmed.store(1);  // before the worker starts: it clears the flag as its last act
  if (!StartWorker()) {
    m_bArmed.store(0);
    return 0;
  }
  return 1;
}

bool CWakeminder::StartWorker() {
  if (!wakeminder_detail::MayStartWorker()) {
    return false;
  }
  try {
    m_hThread = std::thread(&CWakeminder::AlarmThreadProc, this);
  } catch (const std::exception&) {  // std::system_error: no thread; std::bad_alloc: no memory
    return false;
  }
  return true;
}

BOOL CWakeminder::SetAlarm(FILETIME alarm, HWND hwnd, DWORD user) {
  if (m_bArmed.load() != 0) {
    return 0;
  }
  return StartArming(alarm, Receivers{nullptr, hwnd, nullptr}, user);
}

BOOL CWakeminder::Abort() {
  if (!EnterControl()) {
    return 1;  // from a callback while a stop is under way: the worker ends once it sees it
  }
  platform::CriticalSectionGuard control(m_csControl, std::adopt_lock);
  if (m_bArmed.load() == 0) {
    return 0;
  }
  m_bStop.store(1);
  m_hAbortEvent->Set();
  if (!JoinWorkerUnlessInCycle()) {
    // The worker ends by itself, seeing m_bStop; the owner's next Abort, arming or the destructor
    // joins it. m_bStop stays 1 until then, so that nothing restarts the alarm meanwhile.
    return 1;
  }
  m_bStop.store(0);
  return 1;
}

BOOL CWakeminder::IsArmed() const {
  return m_bArmed.load();
}

FILETIME CWakeminder::GetAlarmTime() const {
  platform::CriticalSectionGuard data(m_csData);
  return m_ftAlarm;
}

unsigned CWakeminder::AlarmThreadProc(CWakeminder* self) {
  wakeminder_detail::OnWorkerStarted();
  t_pRunningWorker = self;
  try {
    self->RunWorker();
  } catch (...) {
    // Out of memory or of a system resource, or a callback threw (whatever it threw): the alarm
    // cannot go on, so it ends as an aborted one does. The guards released every lock on the way.
  }
  {
    platform::CriticalSectionGuard data(self->m_csData);
    self->m_Repeat = REPEAT_PARMS{};
  }
  self->m_bArmed.store(0);
  return 0;
}

void CWakeminder::RunWorker() {
  platform::UseFineTimerSlack();  // the last second polls every millisecond: keep wake-ups tight
  // A timer still pending when the worker ends is a deadline inside this event and goes with it.
  const auto timer_event = std::make_shared<platform::Event>();
  m_hAbortEvent->Reset();
  while (m_bStop.load() == 0) {
    // The zone's look waits for an idle moment below, so no moment of a second fires late for it.
    const FILETIME now = platform::LocalNowWithoutZoneLook();
    const FILETIME alarm = AlarmTimeOnWorker();
    if (CompareFileTime(&now, &alarm) >= 0) {
      Notify();
      if (!FireStep()) {
        return;
      }
      continue;
    }
    const FILETIME limit = platform::FromTicks(platform::ToTicks(now) + platform::kTicksPerSecond);
    const DWORD delay = CompareFileTime(&alarm, &limit) > 0 ? kFarDelayMs : kNearDelayMs;
    if (m_bStop.load() != 0) {
      return;
    }
    if (platform::ToTicks(alarm) - platform::ToTicks(now) > kNoLookBeforeAlarm) {
      platform::LookAtZoneIfDue(delay);
    }
    platform::StartOneShotTimer(delay, *timer_event);
    platform::WaitForEither(*timer_event, *m_hAbortEvent);
    timer_event->Reset();
  }
}

void CWakeminder::Notify() {
  if (m_hNotifyEvent) {
    m_hNotifyEvent->Set();
  } else if (m_hNotifyWnd != nullptr) {
    PostMessage(m_hNotifyWnd, WM_ALARM_NOTIFY, reinterpret_cast<WPARAM>(this),
                static_cast<LPARAM>(m_dwUser));
  } else if (m_pfnCallback != nullptr) {
    m_pfnCallback(this, m_dwUser);
  }
}

bool CWakeminder::FireStep() {
  if (!EnterControl()) {
    return false;
  }
  platform::CriticalSectionGuard control(m_csControl, std::adopt_lock);
  // A stop set by Abort from the callback ends the alarm here, before any advance.
  if (m_bStop.load() != 0) {
    return false;
  }
  platform::CriticalSectionGuard data(m_csData);
  if (!AdvanceAlarm(m_Repeat, m_ftAlarm)) {
    m_bStop.store(1);
    return false;
  }
  return true;
}

bool CWakeminder::EnterControl() {
  if (t_pRunningWorker == nullptr) {
    m_csControl.Enter();
    return true;
  }
  while (!m_csControl.TryEnter()) {
    // A stop counts only while the object is armed: one that ended by itself keeps m_bStop set,
    // and no holder of a disarmed object's lock waits for a worker.
    if (m_bStop.load() != 0 && m_bArmed.load() != 0) {
      return false;
    }
    std::this_thread::sleep_for(kControlLockRetry);
  }
  return true;
}

FILETIME CWakeminder::AlarmTimeOnWorker() const {
  return m_ftAlarm;
}

void CWakeminder::JoinWorker() {
  if (m_hThread.joinable()) {
    m_hThread.join();
  }
}

bool CWakeminder::JoinWorkerUnlessInCycle() {
  CWakeminder* const caller = t_pRunningWorker;
  if (caller != nullptr) {
    platform::CriticalSectionGuard waits(s_csWaits);
    // Every object on the chain is inside an Abort on the next one, so none can be destroyed
    // while it is walked.
    for (const CWakeminder* waiter = this; waiter != nullptr; waiter = waiter->m_pWaitingFor) {
      if (waiter == caller) {
        return false;
      }
    }
    caller->m_pWaitingFor = this;
  }
  // The link goes on every path, also if the join throws: a walk must never reach a link left by
  // a wait that is over.
  struct Unlink {
    CWakeminder* caller;
    ~Unlink() {
      if (caller != nullptr) {
        platform::CriticalSectionGuard waits(s_csWaits);
        caller->m_pWaitingFor = nullptr;
      }
    }
  } unlink{caller};
  JoinWorker();
  return true;
}
