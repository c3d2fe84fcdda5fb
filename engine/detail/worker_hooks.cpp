/*
 * Lets every worker start and adds nothing to its run.
 */
#include "engine/detail/worker_hooks.h"

namespace wakeminder_detail {

bool MayStartWorker() {
  return true;
}

void OnWorkerStarted() {}

}  // namespace wakeminder_detail
