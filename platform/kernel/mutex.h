// The kernel's own lock for state that threads wait on with a condition variable.
//
// `CriticalSection` is the lock the system's code takes; it has no condition to wait on. The
// kernel's events and registries need one, so they use this thin wrapper of `std::mutex`, which
// tells clang's thread-safety analysis what it guards. A `MutexLock` holds it for a scope and
// waits on a condition variable under it:
//
//   platform::Mutex mutex;
//   bool ready WAKEMINDER_GUARDED_BY(mutex) = false;
//   std::condition_variable changed;
//   platform::MutexLock lock(mutex);
//   lock.Wait(changed, [&]() WAKEMINDER_REQUIRES(mutex) { return ready; });
//
// The analysis sees the lock held for the whole scope of a `MutexLock`; it is, except inside a
// wait, which gives it up and takes it back before the predicate runs.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/kernel/thread_annotations.h"

namespace platform {

class WAKEMINDER_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

 private:
  friend class MutexLock;
  std::mutex m_mutex;
};

// Holds a `Mutex` from construction to the end of its scope.
class WAKEMINDER_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) WAKEMINDER_ACQUIRE(mutex) : m_lock(mutex.m_mutex) {}
  ~MutexLock() WAKEMINDER_RELEASE() = default;
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // Blocks until `done()` holds, checked under the lock after each wake-up.
  template <typename Predicate>
  void Wait(std::condition_variable& condition, Predicate done) {
    condition.wait(m_lock, done);
  }
  // As `Wait`, but gives up at `deadline`; returns `done()` as it last stood.
  template <typename Clock, typename Duration, typename Predicate>
  bool WaitUntil(std::condition_variable& condition,
                 const std::chrono::time_point<Clock, Duration>& deadline, Predicate done) {
    return condition.wait_until(m_lock, deadline, done);
  }

 private:
  std::unique_lock<std::mutex> m_lock;
};

}  // namespace platform
