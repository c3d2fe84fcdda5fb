// The kernel's lock and condition over the C++ standard library's mutex and condition variable.
#include "platform/kernel/critical_section.h"

namespace platform {

void CriticalSection::Enter() {
  m_mutex.lock();
}

bool CriticalSection::TryEnter() {
  return m_mutex.try_lock();
}

void CriticalSection::Leave() {
  m_mutex.unlock();
}

void Condition::NotifyOne() {
  m_condition.notify_one();
}

void Condition::NotifyAll() {
  m_condition.notify_all();
}

bool CriticalSectionGuard::WaitOnce(Condition& condition,
                                    std::chrono::steady_clock::time_point deadline) {
  // The guard holds the mutex; the unique_lock lends it to the wait and gives it back held.
  std::unique_lock<std::mutex> lock(m_section.m_mutex, std::adopt_lock);
  bool in_time = true;
  if (deadline == std::chrono::steady_clock::time_point::max()) {
    condition.m_condition.wait(lock);
  } else {
    in_time = condition.m_condition.wait_until(lock, deadline) == std::cv_status::no_timeout;
  }
  lock.release();
  return in_time;
}

}  // namespace platform
