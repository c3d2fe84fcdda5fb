#include "tests/support/failing_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

thread_local int t_allocationsBeforeFailure = 0;  // allocations still to go; 0 for none
std::atomic<int> g_injected{0};                  // failures injected so far

}  // namespace

namespace testing_support {

void FailAllocation(int n) {
  t_allocationsBeforeFailure = n;
}

int InjectedFailures() {
  return g_injected.load();
}

}  // namespace testing_support

void* operator new(std::size_t size) {
  if (t_allocationsBeforeFailure > 0 && --t_allocationsBeforeFailure == 0) {
    ++g_injected;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size == 0 ? 1 : size)) {
    return block;
  }
  throw std::bad_alloc();
}

// The pair of the operator new above, which takes its blocks from malloc; GCC cannot see that
// pairing once it inlines the two.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
  std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
  std::free(block);
}
#pragma GCC diagnostic pop
