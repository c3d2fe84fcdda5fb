#include "seams/worker_hooks.h"

#include <atomic>

#include "engine/detail/worker_hooks.h"

namespace {

std::atomic<std::int32_t> g_failStarts{0};
std::atomic<void (*)()> g_workerStarted{nullptr};

}  // namespace

namespace engine_test {

void FailWorkerStarts(std::int32_t n) {
  g_failStarts.store(n);
}

void SetWorkerStarted(void (*hook)()) {
  g_workerStarted.store(hook);
}

}  // namespace engine_test

namespace wakeminder_detail {

bool MayStartWorker() {
  // Counts one failure down; a failure is due while the count is positive.
  std::int32_t n = g_failStarts.load();
  while (n > 0 && !g_failStarts.compare_exchange_weak(n, n - 1)) {
  }
  return n <= 0;
}

void OnWorkerStarted() {
  if (void (*hook)() = g_workerStarted.load()) {
    hook();
  }
}

}  // namespace wakeminder_detail
