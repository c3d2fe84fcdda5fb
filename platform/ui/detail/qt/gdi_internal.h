// The Qt objects behind font and icon handles.
#pragma once

#include <QFont>
#include <QIcon>

#include "platform/ui/ui_types.h"

namespace platform::ui::detail {

// The font of a live handle made by CreateFont, or nullptr.
const QFont* FontFromHandle(HFONT font);
// The icon behind a handle from LoadIcon, or nullptr.
const QIcon* IconFromHandle(HICON icon);

}  // namespace platform::ui::detail
