// Control of the engine's worker hooks for the engine's tests.
//
// The test executables link worker_hooks.cpp beside this header, whose definitions of the
// engine's hooks replace the library's do-nothing ones at link time (engine/detail/worker_hooks.h).
// Until a test sets them, the hooks behave as the library's: every start works, nothing runs first.
//
//   engine_test::FailWorkerStarts(1);
//   alarm.Arm(at, nullptr, 0);        // 0: the worker could not start; the next arming works
#pragma once

#include <cstdint>

namespace engine_test {

// The next `n` armings fail to start their worker, as if the system had no thread to give; 0 ends
// a shortfall early.
void FailWorkerStarts(std::int32_t n);

// Every worker calls `hook` first, on its own thread, before it looks at its stop flag; null for
// none.
void SetWorkerStarted(void (*hook)());

}  // namespace engine_test
