// The kernel's own lock for state that threads wait on, and the condition they wait for.
//
// `CriticalSection` is the lock the system's code takes; it has no condition to wait on. The
// kernel's events and registries need one, so they use this pair, which tells clang's
// thread-safety analysis what each lock guards. A `MutexLock` holds a `Mutex` for a scope and
// waits on a `Condition` under it:
//
//   platform::Mutex mutex;
//   bool ready WAKEMINDER_GUARDED_BY(mutex) = false;
//   platform::Condition changed;
//   platform::MutexLock lock(mutex);
//   lock.Wait(changed, [&]() WAKEMINDER_REQUIRES(mutex) { return ready; });
//
// The analysis sees the lock held for the whole scope of a `MutexLock`; it is, except inside a
// wait, which gives it up and takes it back before the predicate runs. On Linux these are the
// standard library's mutex and condition variable; on Windows a slim reader/writer lock and a
// native condition variable, which hold no kernel handle.
#pragma once

#include <chrono>

#include "platform/kernel/thread_annotations.h"

#if !defined(_WIN32)
#include <condition_variable>
#include <mutex>
#endif

namespace platform {

class WAKEMINDER_CAPABILITY("mutex") Mutex {
 public:
  Mutex() = default;
  Mutex(const Mutex&) = delete;
  Mutex& operator=(const Mutex&) = delete;

 private:
  friend class MutexLock;
#if defined(_WIN32)
  void* m_srwLock = nullptr;  // an SRWLOCK: one pointer, all zero when free
#else
  std::mutex m_mutex;
#endif
};

// What threads holding a `Mutex` wait for; signalled by whoever changes the guarded state.
class Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // Wakes one waiting thread, or every one.
  void NotifyOne();
  void NotifyAll();

 private:
  friend class MutexLock;
#if defined(_WIN32)
  void* m_conditionVariable = nullptr;  // a CONDITION_VARIABLE: one pointer, all zero at start
#else
  std::condition_variable m_condition;
#endif
};

// Holds a `Mutex` from construction to the end of its scope.
class WAKEMINDER_SCOPED_CAPABILITY MutexLock {
 public:
  explicit MutexLock(Mutex& mutex) WAKEMINDER_ACQUIRE(mutex);
  ~MutexLock() WAKEMINDER_RELEASE();
  MutexLock(const MutexLock&) = delete;
  MutexLock& operator=(const MutexLock&) = delete;

  // Blocks until `done()` holds, checked under the lock after each wake-up. (The predicate needs
  // the caller's lock, which this object holds; the analysis cannot name it from in here, so it
  // checks the predicate where it is written instead.)
  template <typename Predicate>
  void Wait(Condition& condition, Predicate done) WAKEMINDER_NO_THREAD_SAFETY_ANALYSIS {
    while (!done()) {
      WaitOnce(condition, std::chrono::steady_clock::time_point::max());
    }
  }
  // As `Wait`, but gives up at `deadline`; returns `done()` as it last stood.
  template <typename Predicate>
  bool WaitUntil(Condition& condition, std::chrono::steady_clock::time_point deadline,
                 Predicate done) WAKEMINDER_NO_THREAD_SAFETY_ANALYSIS {
    while (!done()) {
      if (!WaitOnce(condition, deadline)) {
        return done();
      }
    }
    return true;
  }

 private:
  // One wait, which may also end without a notification; false once `deadline` has passed.
  bool WaitOnce(Condition& condition, std::chrono::steady_clock::time_point deadline);

#if defined(_WIN32)
  Mutex& m_mutex;
#else
  std::unique_lock<std::mutex> m_lock;
#endif
};

}  // namespace platform
