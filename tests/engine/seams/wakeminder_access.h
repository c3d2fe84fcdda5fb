// Reaches into an alarm object for what its public operations cannot show or arrange: the event
// receiver (no arming operation sets it), arming with any mix of receivers, the installed
// record, the stop flag, the held worker and the control lock.
//
// The class names no test code. The language leaves access unchecked in an explicit template
// instantiation, so instantiating `Expose` with a private member's pointer is allowed, and the
// friend function that instantiation defines hands that pointer to these helpers; its type is
// deduced, so that a member whose type names a private one (the receivers of an arming) can be
// reached too. A renamed member fails to compile here, a retyped one where it is used.
//
//   engine_test::WakeminderAccess::Stop(alarm);   // 1 while an Abort waits for the worker
#pragma once

#include <memory>
#include <thread>
#include <utility>

#include "engine/wakeminder.h"

namespace engine_test {
namespace expose {

// Each tag names one private member; `MemberOf(tag)` returns the member pointer.
template <typename Tag, auto kMember>
struct Expose {
  friend auto MemberOf(Tag) { return kMember; }
};

#define ENGINE_TEST_EXPOSE(tag, member) \
  struct tag {                          \
    friend auto MemberOf(tag);          \
  };                                    \
  template struct Expose<tag, &CWakeminder::member>

ENGINE_TEST_EXPOSE(NotifyEvent, m_hNotifyEvent);
ENGINE_TEST_EXPOSE(NotifyWnd, m_hNotifyWnd);
ENGINE_TEST_EXPOSE(StartArming, StartArming);
ENGINE_TEST_EXPOSE(DataLock, m_csData);
ENGINE_TEST_EXPOSE(ControlLock, m_csControl);
ENGINE_TEST_EXPOSE(Repeat, m_Repeat);
ENGINE_TEST_EXPOSE(StopFlag, m_bStop);
ENGINE_TEST_EXPOSE(Thread, m_hThread);

#undef ENGINE_TEST_EXPOSE

}  // namespace expose

class WakeminderAccess {
 public:
  // Sets the event and window receivers, as an arming operation with an event would.
  static void SetReceivers(CWakeminder& alarm, std::shared_ptr<platform::Event> event, HWND hwnd) {
    alarm.*MemberOf(expose::NotifyEvent{}) = std::move(event);
    alarm.*MemberOf(expose::NotifyWnd{}) = hwnd;
  }
  // Arms with any mix of the three receivers, as the public operations arm with one of them.
  static BOOL ArmWithReceivers(CWakeminder& alarm, FILETIME at,
                               std::shared_ptr<platform::Event> event, HWND hwnd,
                               ALARM_CALLBACK callback, DWORD user) {
    return (alarm.*MemberOf(expose::StartArming{}))(at, {std::move(event), hwnd, callback}, user);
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
