// Two points in an alarm object's life where a test can step in: the start of a worker thread
// and the moment a worker begins to run.
//
// The engine library defines both as doing nothing (worker_hooks.cpp, an archive member of its
// own). A test executable that links its own definitions of these two functions replaces that
// member at link time, so the installed library and its headers carry no test state at all.
// This header is internal: it is not installed.
//
//   // in a test's own source file:
//   bool wakeminder_detail::MayStartWorker() { return false; }   // every arming fails to start
#pragma once

namespace wakeminder_detail {

// Asked by an arming just before it starts a worker thread; false makes that start fail as if
// the system had no thread to give. Called on the arming thread under the control lock.
bool MayStartWorker();

// Called first thing on every worker thread, before the worker looks at its stop flag.
void OnWorkerStarted();

}  // namespace wakeminder_detail
