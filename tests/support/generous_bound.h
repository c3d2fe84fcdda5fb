// How long a test waits for what another thread or the event loop should do at once: long enough
// that a loaded machine or a sanitizer never makes a sound run fail, short enough that a fault
// fails the test instead of hanging it. Every bounded wait of the tests uses it unless a case says
// why it needs another.
#pragma once

#include <chrono>

namespace testing_support {

inline constexpr std::chrono::seconds kGenerous{10};

}  // namespace testing_support
