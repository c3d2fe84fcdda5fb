// Starts the platform's user interface, then the tests, all in this one process: under Wine the
// first clicks of a program that has just started are not always taken, and the pointer, the
// keyboard and the front window are the whole display's.
#include <gtest/gtest.h>

#include "platform/ui/testing/input.h"

int main(int argc, char** argv) {
  platform::ui::test::EnsureUiStarted();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
