// The kernel's one lock, its scoped guard, and the condition that threads holding it wait for.
//
// A `CriticalSection` is a plain mutex, not recursive, that clang's thread-safety analysis knows as
// a lock, so a field marked WAKEMINDER_GUARDED_BY(section) is checked at compile time. It is taken
// through a `CriticalSectionGuard`, which holds it for a scope so that every return path leaves
// it, and which can wait under it for a `Condition`:
//
//   platform::CriticalSection m_csState;
//   bool m_bReady WAKEMINDER_GUARDED_BY(m_csState) = false;
//   platform::Condition m_changed;   // signalled under m_csState when m_bReady changes
//
//   platform::CriticalSectionGuard state(m_csState);
//   state.Wait(m_changed, [this]() WAKEMINDER_REQUIRES(m_csState) { return m_bReady; });
//
// The analysis sees the lock held for the whole scope of a guard; it is, except inside a wait,
// which gives it up and takes it back before the predicate runs. None of these types can be
// copied or moved. On Linux they are the standard library's mutex and condition variable; on
// Windows a slim reader/writer lock taken exclusively and a native condition variable, which hold
// no kernel handle and need no clean-up, so a lock may also be a global of static duration.
#pragma once

#include <chrono>
#include <mutex>

#include "platform/kernel/thread_annotations.h"

#if !defined(_WIN32)
#include <condition_variable>
#endif

namespace platform {

class WAKEMINDER_CAPABILITY("mutex") CriticalSection {
 public:
  constexpr CriticalSection() = default;
  CriticalSection(const CriticalSection&) = delete;
  CriticalSection& operator=(const CriticalSection&) = delete;

  // Blocks until this thread holds the lock, which it must not hold already.
  void Enter() WAKEMINDER_ACQUIRE();
  // Takes the lock if it is free and returns true; returns false at once otherwise.
  bool TryEnter() WAKEMINDER_TRY_ACQUIRE(true);
  // Releases the lock, which this thread must hold.
  void Leave() WAKEMINDER_RELEASE();

 private:
  friend class CriticalSectionGuard;
#if defined(_WIN32)
  void* m_srwLock = nullptr;  // an SRWLOCK: one pointer, all zero when free
#else
  std::mutex m_mutex;
#endif
};

// What threads holding a `CriticalSection` wait for; signalled by whoever changes the state the
// lock guards, usually while holding it.
class Condition {
 public:
  Condition() = default;
  Condition(const Condition&) = delete;
  Condition& operator=(const Condition&) = delete;

  // Wakes one waiting thread, or every one.
  void NotifyOne();
  void NotifyAll();

 private:
  friend class CriticalSectionGuard;
#if defined(_WIN32)
  void* m_conditionVariable = nullptr;  // a CONDITION_VARIABLE: one pointer, all zero at start
#else
  std::condition_variable m_condition;
#endif
};

// Holds a critical section from construction to the end of its scope.
class WAKEMINDER_SCOPED_CAPABILITY CriticalSectionGuard {
 public:
  explicit CriticalSectionGuard(CriticalSection& section) WAKEMINDER_ACQUIRE(section)
      : m_section(section) {
    m_section.Enter();
  }
  // Takes over a critical section that this thread has already entered (after `TryEnter`).
  CriticalSectionGuard(CriticalSection& section, std::adopt_lock_t) WAKEMINDER_REQUIRES(section)
      : m_section(section) {}
  ~CriticalSectionGuard() WAKEMINDER_RELEASE() { m_section.Leave(); }
  CriticalSectionGuard(const CriticalSectionGuard&) = delete;
  CriticalSectionGuard& operator=(const CriticalSectionGuard&) = delete;

  // Blocks until `done()` holds, checked under the lock after each wake-up. (The predicate needs
  // the caller's lock, which this guard holds; the analysis cannot name it from in here, so it
  // checks the predicate where it is written instead.)
  template <typename Predicate>
  void Wait(Condition& condition, Predicate done) WAKEMINDER_NO_THREAD_SAFETY_ANALYSIS {
    while (!done()) {
      WaitOnce(condition, (std::chrono::steady_clock::time_point::max)());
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
  // time_point::max() waits with no time-out.
  bool WaitOnce(Condition& condition, std::chrono::steady_clock::time_point deadline);

  CriticalSection& m_section;
};

}  // namespace platform
