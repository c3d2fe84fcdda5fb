// What the test seam installs and the library consults: the modal-dialog hook and the message
// box closer. UI thread only.
#pragma once

#include <functional>

#include "platform/ui/test_seam.h"

namespace platform::ui::detail {

// The action to run inside each modal loop; empty when no hook is installed.
std::function<void(CDialog&)>& ModalHook();
// The closer that handles message boxes now, or nullptr.
platform::ui::test::MessageBoxCloser*& ActiveMessageBoxCloser();
void RecordMessageBox(platform::ui::test::MessageBoxRecord record);

}  // namespace platform::ui::detail
