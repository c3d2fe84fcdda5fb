// Test guards that replace the process's local clock and restore the system clock when they end.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/kernel/local_time.h"

namespace testing_support {

// Replaces the local clock for the guard's lifetime.
class LocalClockGuard {
 public:
  explicit LocalClockGuard(std::function<FILETIME()> clock) {
    platform::SetLocalClock(std::move(clock));
  }
  ~LocalClockGuard() { platform::SetLocalClock({}); }
  LocalClockGuard(const LocalClockGuard&) = delete;
  LocalClockGuard& operator=(const LocalClockGuard&) = delete;
};

// A clock that stands still at a given tick time until moved; thread-safe.
class FrozenClock {
 public:
  explicit FrozenClock(std::uint64_t ticks) : m_ticks(ticks), m_guard([this] { return Now(); }) {}
  explicit FrozenClock(const SYSTEMTIME& st) : FrozenClock(TicksOf(st)) {}
  FILETIME Now() const { return platform::FromTicks(m_ticks.load()); }
  void Set(std::uint64_t ticks) { m_ticks.store(ticks); }
  void Advance(std::int64_t ticks) { m_ticks.fetch_add(static_cast<std::uint64_t>(ticks)); }

 private:
  static std::uint64_t TicksOf(const SYSTEMTIME& st) {
    FILETIME ft{};
    SystemTimeToFileTime(&st, &ft);
    return platform::ToTicks(ft);
  }
  std::atomic<std::uint64_t> m_ticks;
  LocalClockGuard m_guard;
};

// The system clock shifted by an offset that may change at any time, as when a user sets the
// clock forward or back; thread-safe.
class ShiftedClock {
 public:
  explicit ShiftedClock(std::int64_t offset_ticks = 0)
      : m_offset(offset_ticks), m_guard([this] { return Now(); }) {}
  FILETIME Now() const {
    return platform::FromTicks(platform::ToTicks(platform::SystemLocalClock()) +
                               static_cast<std::uint64_t>(m_offset.load()));
  }
  void Shift(std::int64_t ticks) { m_offset.fetch_add(ticks); }

 private:
  std::atomic<std::int64_t> m_offset;
  LocalClockGuard m_guard;
};

}  // namespace testing_support
