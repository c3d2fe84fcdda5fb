// Clang's thread-safety annotations, so that the compiler checks which lock guards which field.
//
// With clang and -Wthread-safety, reading a field marked WAKEMINDER_GUARDED_BY(m_csData) without
// holding m_csData is a compile-time warning; with any other compiler the macros expand to
// nothing. The names carry the project's prefix so that they never clash with a program's own.
//
//   platform::CriticalSection m_csData;
//   int m_nValue WAKEMINDER_GUARDED_BY(m_csData);
//   void Locked() WAKEMINDER_REQUIRES(m_csData);   // callers must hold m_csData
#pragma once

#if defined(__clang__)
#define WAKEMINDER_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define WAKEMINDER_THREAD_ANNOTATION(x)
#endif

// A type that is a lock ("mutex" in clang's diagnostics).
#define WAKEMINDER_CAPABILITY(name) WAKEMINDER_THREAD_ANNOTATION(capability(name))
// A type whose objects hold a lock for their lifetime.
#define WAKEMINDER_SCOPED_CAPABILITY WAKEMINDER_THREAD_ANNOTATION(scoped_lockable)
// A field that may be read or written only while the given lock is held.
#define WAKEMINDER_GUARDED_BY(x) WAKEMINDER_THREAD_ANNOTATION(guarded_by(x))
// A function that takes the lock (or, on a capability's member, takes itself).
#define WAKEMINDER_ACQUIRE(...) WAKEMINDER_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
// A function that releases the lock.
#define WAKEMINDER_RELEASE(...) WAKEMINDER_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
// A function that takes the lock when it returns the given value.
#define WAKEMINDER_TRY_ACQUIRE(...) \
  WAKEMINDER_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
// A function whose callers must hold the lock.
#define WAKEMINDER_REQUIRES(...) WAKEMINDER_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
// A function whose callers must not hold the lock (it takes it itself).
#define WAKEMINDER_EXCLUDES(...) WAKEMINDER_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
// Turns the analysis off for one function whose locking it cannot follow; say why beside it.
#define WAKEMINDER_NO_THREAD_SAFETY_ANALYSIS WAKEMINDER_THREAD_ANNOTATION(no_thread_safety_analysis)
