// The Qt backend's queue of posted messages: one message per turn of the event loop, after the
// events that arrived meanwhile, so that a flood of posted messages cannot starve the user. (On
// Windows the platform's queue holds them, and each loop of the backend takes waiting input first.)
#include <QCoreApplication>
#include <QMetaObject>

#include "test_dialog.h"
#include "tests/support/run_until.h"

namespace ui_test {
namespace {

using Fixture = DialogFixture;

TEST_F(Fixture, EventsThatArriveDuringAHandlerComeBeforeTheNextPostedMessage) {
  dlg->onMessage = [this](WPARAM w) {
    if (w == 1) {
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [this] { dlg->log.push_back("input"); },
          Qt::QueuedConnection);
    }
  };
  ASSERT_TRUE(dlg->PostMessage(kTestMessage, 1, 0));
  ASSERT_TRUE(dlg->PostMessage(kTestMessage, 2, 0));
  ASSERT_TRUE(
      testing_support::RunUntil([this] { return dlg->log.size() == 4; }, std::chrono::seconds(5)));
  EXPECT_EQ(dlg->log, (std::vector<std::string>{"init", "message 1 0", "input", "message 2 0"}));
}

}  // namespace
}  // namespace ui_test
