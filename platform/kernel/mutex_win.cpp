// The kernel's lock and condition over Win32's slim reader/writer lock and condition variable.
// mutex.h names none of the kernel's types that <windows.h> also defines, so both fit in one file.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/kernel/mutex.h"

namespace platform {
namespace {

static_assert(sizeof(SRWLOCK) == sizeof(void*), "an SRWLOCK is held in one pointer");
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(void*), "so is a CONDITION_VARIABLE");

SRWLOCK* AsSrwLock(void** storage) {
  return reinterpret_cast<SRWLOCK*>(storage);
}

CONDITION_VARIABLE* AsConditionVariable(void** storage) {
  return reinterpret_cast<CONDITION_VARIABLE*>(storage);
}

}  // namespace

void Condition::NotifyOne() {
  ::WakeConditionVariable(AsConditionVariable(&m_conditionVariable));
}

void Condition::NotifyAll() {
  ::WakeAllConditionVariable(AsConditionVariable(&m_conditionVariable));
}

MutexLock::MutexLock(Mutex& mutex) : m_mutex(mutex) {
  ::AcquireSRWLockExclusive(AsSrwLock(&m_mutex.m_srwLock));
}

MutexLock::~MutexLock() {
  ::ReleaseSRWLockExclusive(AsSrwLock(&m_mutex.m_srwLock));
}

bool MutexLock::WaitOnce(Condition& condition, std::chrono::steady_clock::time_point deadline) {
  DWORD timeout_ms = INFINITE;
  if (deadline != std::chrono::steady_clock::time_point::max()) {
    const auto left = deadline - std::chrono::steady_clock::now();
    if (left <= std::chrono::steady_clock::duration::zero()) {
      return false;
    }
    const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
    timeout_ms = ms >= static_cast<long long>(INFINITE) ? INFINITE - 1 : static_cast<DWORD>(ms);
  }
  ::SleepConditionVariableSRW(AsConditionVariable(&condition.m_conditionVariable),
                              AsSrwLock(&m_mutex.m_srwLock), timeout_ms, 0);
  return true;
}

}  // namespace platform
