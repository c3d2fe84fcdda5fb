// The dialog class library in one include: application object, windows and dialogs, message
// tables, data exchange, controls, fonts and icons, message boxes, templates and resources.
#pragma once

#include "platform/ui/controls.h"
#include "platform/ui/cstring.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/gdi.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/messages.h"
#include "platform/ui/ole_date_time.h"
#include "platform/ui/ui_types.h"
#include "platform/ui/win_app.h"
#include "platform/ui/window_styles.h"
#include "platform/ui/wnd.h"
