// Memory that runs out on purpose: the test executable that links failing_new.cpp replaces the
// global operator new, and a test makes one chosen allocation on its own thread throw
// std::bad_alloc, to show that the code under test survives it.
//
//   testing_support::FailAllocation(2);   // the second allocation from now on this thread throws
//   std::vector<int> v{1};                 // first: fine
//   v.reserve(100);                        // second: std::bad_alloc
#pragma once

namespace testing_support {

// Makes the `n`th allocation from now on the calling thread fail (n counts from 1); 0 cancels.
void FailAllocation(int n);

// How many failures have been injected so far, on every thread.
int InjectedFailures();

}  // namespace testing_support
