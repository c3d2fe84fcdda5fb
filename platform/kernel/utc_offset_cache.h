// The offset of local time from UTC, kept for the second it was asked at and the one after, for
// local_time.cpp. Not installed.
//
// The offset changes only on whole seconds, so asking the system once per second serves every
// thread exactly, and the zone is looked at again each second. That look costs the reader who
// makes it (on Linux tzset checks /etc/localtime each time), so the cache never asks it of the
// first reading of a second: what it keeps covers the next second too, and the look for a new
// second waits until its second half. A reading on a whole second (every alarm the dialog sets is
// due on one) thus finds its offset ready, and a change of zone still shows within about a second.
// A reader that must not stop for the look at all (an alarm's worker about to fire) takes what
// `Covering` gives, which is exact for the whole of both seconds kept, and looks later, when idle.
//
//   cache.Find(t);                  // nothing yet: ask the system, then
//   cache.Keep(t, 3600, 3600);      // at t = second s + 0.2: +1 h for s and s + 1
//   cache.Find(t + 0.5 s);          // nothing: s's second half, ask again
//   cache.Covering(t + 0.5 s);      // 3600: what is kept holds for all of s
//   cache.Find(s + 1 s);            // 3600, without asking, on the whole second
//
// One atomic word holds the second, two flags and the offset, so that the many alarm workers that
// wake in the same second read it without a lock instead of queueing on the system's zone lock:
// (second << 22) | (late << 21) | (ahead << 20) | (offset + 2^19), where `late` says it was asked
// in the second half of its second and `ahead` that the offset holds for the next second too (it
// does not across a change such as the start of daylight saving).
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/kernel/ticks.h"

namespace platform {

class UtcOffsetCache {
 public:
  UtcOffsetCache() = default;
  UtcOffsetCache(const UtcOffsetCache&) = delete;
  UtcOffsetCache& operator=(const UtcOffsetCache&) = delete;

  // The offset in seconds for a reading at `utc` (ticks since 1601-01-01 00:00 UTC), or nothing
  // when the system must be asked now. Any thread, no lock.
  std::optional<std::int64_t> Find(std::uint64_t utc) const {
    const std::int64_t second = SecondOf(utc);
    if (!Cacheable(second)) {
      return std::nullopt;
    }
    const std::uint64_t entry = m_entry.load(std::memory_order_relaxed);
    const auto asked = static_cast<std::int64_t>(entry >> kSecondShift);
    const bool late = IsLate(utc);
    // This second's look has been taken, or is not due yet and the last one covers this second.
    const bool fresh = second == asked && (!late || (entry & kLate) != 0);
    const bool covered = second == asked + 1 && !late && (entry & kAhead) != 0;
    if (!fresh && !covered) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(entry & (kAhead - 1)) - kOffsetBias;
  }

  // The offset kept for the second of `utc` whatever the half (what `Find` gives, and also where
  // `Find` asks for the second's look), or nothing when nothing kept covers that second. Any
  // thread, no lock.
  std::optional<std::int64_t> Covering(std::uint64_t utc) const {
    const std::int64_t second = SecondOf(utc);
    if (!Cacheable(second)) {
      return std::nullopt;
    }
    const std::uint64_t entry = m_entry.load(std::memory_order_relaxed);
    const auto asked = static_cast<std::int64_t>(entry >> kSecondShift);
    if (second != asked && !(second == asked + 1 && (entry & kAhead) != 0)) {
      return std::nullopt;
    }
    return static_cast<std::int64_t>(entry & (kAhead - 1)) - kOffsetBias;
  }

  // Keeps what the system said for a reading at `utc`: the offset `at` its second and the offset
  // at the `next`. Any thread; the last to keep wins. An offset beyond ±145 hours is not kept.
  void Keep(std::uint64_t utc, std::int64_t at, std::int64_t next) {
    const std::int64_t second = SecondOf(utc);
    if (!Cacheable(second) || at <= -kOffsetBias || at >= kOffsetBias) {
      return;
    }
    m_entry.store((static_cast<std::uint64_t>(second) << kSecondShift) | (IsLate(utc) ? kLate : 0) |
                      (next == at ? kAhead : 0) | static_cast<std::uint64_t>(at + kOffsetBias),
                  std::memory_order_relaxed);
  }

 private:
  static constexpr int kOffsetBits = 20;
  static constexpr std::uint64_t kAhead = std::uint64_t{1} << kOffsetBits;
  static constexpr std::uint64_t kLate = std::uint64_t{1} << (kOffsetBits + 1);
  static constexpr int kSecondShift = kOffsetBits + 2;
  static constexpr std::int64_t kOffsetBias = std::int64_t{1} << (kOffsetBits - 1);
  // 2^41 - 1 seconds after 1601, past the year 71'000: every second of the calendar.
  static constexpr std::int64_t kLastCachedSecond = (std::int64_t{1} << (63 - kSecondShift)) - 1;

  static std::int64_t SecondOf(std::uint64_t utc) {
    return static_cast<std::int64_t>(utc / kTicksPerSecond);
  }
  static bool IsLate(std::uint64_t utc) { return utc % kTicksPerSecond >= kTicksPerSecond / 2; }
  // Second 0 is never cached, so that the empty word means nothing kept.
  static bool Cacheable(std::int64_t second) { return second > 0 && second <= kLastCachedSecond; }

  std::atomic<std::uint64_t> m_entry{0};
};

}  // namespace platform
