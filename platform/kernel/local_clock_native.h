// The operating system's clock and time zone, in plain integers, for local_time.cpp. Each system
// has its own source file (local_time_posix.cpp, local_time_win.cpp). Not installed.
#pragma once

#include <cstdint>

namespace platform::native {

// The system clock now: 100 ns ticks since 1601-01-01 00:00 UTC.
std::uint64_t UtcTicksNow();

// Local time minus UTC, in seconds, at a second and at the one after it.
struct UtcOffsets {
  std::int64_t at;
  std::int64_t next;
};

// The offsets at `second` and `second` + 1 (whole seconds since 1601-01-01 00:00 UTC), in the
// system's time zone as it stands now; a zone that has changed since the last call counts (see
// local_time.h for which changes are seen). The two differ only across a change of the offset,
// such as the start of daylight saving. Called about once a second, by one thread or a few.
UtcOffsets UtcOffsetsAt(std::int64_t second);

}  // namespace platform::native
