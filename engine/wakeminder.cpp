#include "engine/wakeminder.h"

#include <chrono>
#include <mutex>
#include <system_error>

#include "platform/kernel/one_shot_timer.h"

std::atomic<std::int32_t> CWakeminder::s_nFailThreadStarts{0};
std::atomic<void (*)()> CWakeminder::s_pfnWorkerStarted{nullptr};

namespace {

constexpr DWORD kFarDelayMs = 1000;
constexpr DWORD kNearDelayMs = 1;
// How long the worker naps between attempts at the control lock while another thread holds it.
constexpr std::chrono::microseconds kControlLockRetry{50};

FILETIME LocalNow() {
  SYSTEMTIME st;
  GetLocalTime(&st);
  FILETIME now{};
  SystemTimeToFileTime(&st, &now);
  return now;
}

// The alarm object whose worker runs on this thread, if any.
thread_local const CWakeminder* t_pWorkerOf = nullptr;

// Counts one down from a positive counter; true if it was positive.
bool TakeOne(std::atomic<std::int32_t>& counter) {
  std::int32_t n = counter.load();
  while (n > 0 && !counter.compare_exchange_weak(n, n - 1)) {
  }
  return n > 0;
}

}  // namespace

CWakeminder::CWakeminder()
    : m_ftAlarm{0, 0},
      m_pfnCallback(nullptr),
      m_dwUser(0),
      m_hNotifyWnd(nullptr),
      m_hNotifyEvent(nullptr),
      m_Repeat{},
      m_bStop(0),
      m_bArmed(0) {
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
  m_hNotifyWnd = nullptr;
  m_hNotifyEvent = nullptr;
  return StartArming(alarm, callback, user);
}

BOOL CWakeminder::StartArming(FILETIME alarm, ALARM_CALLBACK callback, DWORD user) {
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
  m_dwUser = user;
  m_pfnCallback = callback;
  m_bStop.store(0);
  m_bArmed.store(1);
  try {
    if (TakeOne(s_nFailThreadStarts)) {
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    }
    m_hThread = std::thread(&CWakeminder::AlarmThreadProc, this);
  } catch (const std::system_error&) {
    m_bArmed.store(0);
    return 0;
  }
  return 1;
}

BOOL CWakeminder::SetAlarm(FILETIME alarm, HWND hwnd, DWORD user) {
  if (m_bArmed.load() != 0) {
    return 0;
  }
  m_hNotifyWnd = hwnd;
  m_dwUser = user;
  m_hNotifyEvent = nullptr;
  return StartArming(alarm, nullptr, user);
}

BOOL CWakeminder::Abort() {
  if (!EnterControl()) {
    return 1;  // from the callback while a stop is under way: the worker ends when it returns
  }
  platform::CriticalSectionGuard control(m_csControl, std::adopt_lock);
  if (m_bArmed.load() == 0) {
    return 0;
  }
  m_bStop.store(1);
  m_hAbortEvent->Set();
  if (t_pWorkerOf == this) {
    // From a callback on the worker itself: it ends once the callback returns, seeing m_bStop, and
    // a later Arm, Abort or the destructor joins it.
    return 1;
  }
  JoinWorker();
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
  if (void (*started)() = s_pfnWorkerStarted.load()) {
    started();
  }
  t_pWorkerOf = self;
  platform::UseFineTimerSlack();  // the last second polls every millisecond: keep wake-ups tight
  auto timer_event = std::make_shared<platform::Event>();
  self->m_hAbortEvent->Reset();
  while (self->m_bStop.load() == 0) {
    const FILETIME now = LocalNow();
    if (CompareFileTime(&now, &self->m_ftAlarm) >= 0) {
      self->Notify();
      if (!self->FireStep()) {
        break;
      }
      continue;
    }
    const FILETIME limit = platform::FromTicks(platform::ToTicks(now) + platform::kTicksPerSecond);
    const DWORD delay = CompareFileTime(&self->m_ftAlarm, &limit) > 0 ? kFarDelayMs : kNearDelayMs;
    if (self->m_bStop.load() != 0) {
      break;
    }
    platform::StartOneShotTimer(delay, *timer_event);
    platform::WaitForEither(*timer_event, *self->m_hAbortEvent);
    timer_event->Reset();
  }
  {
    platform::CriticalSectionGuard data(self->m_csData);
    self->m_Repeat = REPEAT_PARMS{};
  }
  // A timer still pending after an abort is a deadline inside the event and goes with it.
  timer_event.reset();
  self->m_bArmed.store(0);
  return 0;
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
  if (t_pWorkerOf != this) {
    m_csControl.Enter();
    return true;
  }
  while (!m_csControl.TryEnter()) {
    if (m_bStop.load() != 0) {
      return false;
    }
    std::this_thread::sleep_for(kControlLockRetry);
  }
  return true;
}

void CWakeminder::JoinWorker() {
  if (m_hThread.joinable()) {
    m_hThread.join();
  }
}
