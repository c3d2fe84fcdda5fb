// The kernel's lock and condition over Win32's slim reader/writer lock and condition variable.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/kernel/critical_section.h"
#include "platform/kernel/wait_timeout_native.h"

namespace platform {
namespace {

// The casts below hand the header's void* members to Win32 as these types; a larger type would
// make the calls write past the member.
static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is held in one pointer");
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(void*), "so is a CONDITION_VARIABLE");

SRWLOCK* AsSrwLock(void** storage) {
  return reinterpret_cast<SRWLOCK*>(storage);
}

CONDITION_VARIABLE* AsConditionVariable(void** storage) {
  return reinterpret_cast<CONDITION_VARIABLE*>(storage);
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

void Condition::NotifyOne() {
  ::WakeConditionVariable(AsConditionVariable(&m_conditionVariable));
}

void Condition::NotifyAll() {
  ::WakeAllConditionVariable(AsConditionVariable(&m_conditionVariable));
}

// The sleep gives up the lock and holds it again on return, so the guard's destructor can still
// leave it. Flags of 0 mean the lock is held exclusively, as Enter takes it.
bool CriticalSectionGuard::WaitOnce(Condition& condition,
                                    std::chrono::steady_clock::time_point deadline) {
  DWORD timeout_ms = INFINITE;
  if (deadline != std::chrono::steady_clock::time_point::max()) {
    timeout_ms = native::TimeoutMilliseconds(deadline - std::chrono::steady_clock::now());
    // No time left: return without sleeping or giving up the lock.
    if (timeout_ms == 0) {
      return false;
    }
  }
  ::SleepConditionVariableSRW(AsConditionVariable(&condition.m_conditionVariable),
                              AsSrwLock(&m_section.m_srwLock), timeout_ms, 0);
  // True even after a time-out: WaitUntil then checks its predicate again, and its next call here
  // recomputes the time left and returns false once that is 0.
  return true;
}

}  // namespace platform
