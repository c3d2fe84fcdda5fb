/*
 * Locks through a `std::unique_lock`, which takes the mutex when built, gives it up during each
 * wait and frees it when destroyed.
 */
#include "platform/kernel/mutex.h"

namespace platform {

void Condition::NotifyOne() {
  m_condition.notify_one();
}

void Condition::NotifyAll() {
  m_condition.notify_all();
}

MutexLock::MutexLock(Mutex& mutex) : m_lock(mutex.m_mutex) {}

MutexLock::~MutexLock() = default;

bool MutexLock::WaitOnce(Condition& condition, std::chrono::steady_clock::time_point deadline) {
  // `Wait` passes max() to mean no deadline, so this branch never reports a timeout.
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    condition.m_condition.wait(m_lock);
    return true;
  }
  return condition.m_condition.wait_until(m_lock, deadline) == std::cv_status::no_timeout;
}

}  // namespace platform
