// Reaches into an alarm object for what its public operations cannot show or arrange: the event
// receiver (no arming operation sets it), arming with the receivers as they are, the installed
// record, the stop flag, the held worker and the control lock.
//
// The class names no test code. The language leaves access unchecked in an explicit template
// instantiation, so instantiating `Expose` with a private member's pointer is allowed, and the
// friend function that instantiation defines hands that pointer to these helpers. A renamed or
// retyped member fails to compile here rather than being read wrongly.
//
//   engine_test::WakeminderAccess::Stop(alarm);   // 1 while an Abort waits for the worker
#pragma once

#include <memory>
#include <thread>
#include <utility>

#include "engine/wakeminder.h"

namespace engine_test {
namespace expose {

// Each tag names one private member by its type; `MemberOf(tag)` returns the member pointer.
template <typename Tag, typename Tag::Type kMember>
struct Expose {
  friend typename Tag::Type MemberOf(Tag) { return kMember; }
};

#define ENGINE_TEST_EXPOSE(tag, type, member) \
  struct tag {                                \
    using Type = type;                        \
    friend Type MemberOf(tag);                \
  };                                          \
  template struct Expose<tag, &CWakeminder::member>

ENGINE_TEST_EXPOSE(NotifyEvent, std::shared_ptr<platform::Event> CWakeminder::*, m_hNotifyEvent);
ENGINE_TEST_EXPOSE(NotifyWnd, HWND CWakeminder::*, m_hNotifyWnd);
ENGINE_TEST_EXPOSE(StartArming, BOOL (CWakeminder::*)(FILETIME, ALARM_CALLBACK, DWORD),
                   StartArming);
ENGINE_TEST_EXPOSE(DataLock, platform::CriticalSection CWakeminder::*, m_csData);
ENGINE_TEST_EXPOSE(ControlLock, platform::CriticalSection CWakeminder::*, m_csControl);
ENGINE_TEST_EXPOSE(Repeat, REPEAT_PARMS CWakeminder::*, m_Repeat);
ENGINE_TEST_EXPOSE(StopFlag, std::atomic<std::int32_t> CWakeminder::*, m_bStop);
ENGINE_TEST_EXPOSE(Thread, std::thread CWakeminder::*, m_hThread);

#undef ENGINE_TEST_EXPOSE

}  // namespace expose

class WakeminderAccess {
 public:
  // Sets the event and window receivers, as an arming operation with an event would.
  static void SetReceivers(CWakeminder& alarm, std::shared_ptr<platform::Event> event, HWND hwnd) {
    alarm.*MemberOf(expose::NotifyEvent{}) = std::move(event);
    alarm.*MemberOf(expose::NotifyWnd{}) = hwnd;
  }
  // Arms with the receivers as they are, as SetAlarm does after it has set the window.
  static BOOL ArmKeepingReceivers(CWakeminder& alarm, FILETIME at, ALARM_CALLBACK callback,
                                  DWORD user) {
    return (alarm.*MemberOf(expose::StartArming{}))(at, callback, user);
  }
  // The installed record, read under the data lock.
  static REPEAT_PARMS Repeat(CWakeminder& alarm) {
    platform::CriticalSection& lock = alarm.*MemberOf(expose::DataLock{});
    platform::CriticalSectionGuard data(lock);
    return alarm.*MemberOf(expose::Repeat{});
  }
  static std::int32_t Stop(CWakeminder& alarm) {
    return (alarm.*MemberOf(expose::StopFlag{})).load();
  }
  // Whether the object holds a worker thread (running, or ended and not yet joined).
  static bool HoldsThread(CWakeminder& alarm) {
    platform::CriticalSection& lock = alarm.*MemberOf(expose::ControlLock{});
    platform::CriticalSectionGuard control(lock);
    return (alarm.*MemberOf(expose::Thread{})).joinable();
  }
  // The control lock itself, for a test that holds it as a brief owner operation would.
  static platform::CriticalSection& ControlLock(CWakeminder& alarm) {
    return alarm.*MemberOf(expose::ControlLock{});
  }
};

}  // namespace engine_test
