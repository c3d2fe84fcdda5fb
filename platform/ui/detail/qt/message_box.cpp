// Message boxes as Qt message boxes, closed by the test library's hook when one is set.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QMetaObject>

#include "platform/ui/detail/qt/hooks.h"
#include "platform/ui/detail/qt/ui_start.h"
#include "platform/ui/detail/qt/window.h"
#include "platform/ui/messages.h"

namespace {

// The low four bits of a type choose the buttons and the next four the icon: 0x23 splits into
// buttons 0x3 (Yes, No, Cancel) and icon bits 0x20.
constexpr UINT kButtonMask = 0x0000000F;
constexpr UINT kIconMask = 0x000000F0;
constexpr UINT kAbortRetryIgnore = 0x00000002;
constexpr UINT kYesNoCancel = 0x00000003;
constexpr UINT kRetryCancel = 0x00000005;

QMessageBox::Icon IconOf(UINT type) {
  switch (type & kIconMask) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

// The buttons of `type`, the first one first.
std::vector<QMessageBox::StandardButton> ButtonsOf(UINT type) {
  // The order counts: ShowMessageBox makes the front button the default, and the hook clicks it.
  // An unknown value falls back to OK alone, so the list is never empty.
  switch (type & kButtonMask) {
    case MB_OKCANCEL:
      return {QMessageBox::Ok, QMessageBox::Cancel};
    case kAbortRetryIgnore:
      return {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore};
    case kYesNoCancel:
      return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO:
      return {QMessageBox::Yes, QMessageBox::No};
    case kRetryCancel:
      return {QMessageBox::Retry, QMessageBox::Cancel};
    default:
      return {QMessageBox::Ok};
  }
}

// `button` is what exec() returned; `buttons` matters only when that is none of the standard
// buttons handled here.
int ResultOf(int button, const std::vector<QMessageBox::StandardButton>& buttons) {
  switch (button) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Abort:
      return IDABORT;
    case QMessageBox::Retry:
      return IDRETRY;
    case QMessageBox::Ignore:
      return IDIGNORE;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      // Closed without a button: Cancel where there is one, else the only button, OK.
      return buttons.size() == 1 && buttons[0] == QMessageBox::Ok ? IDOK : IDCANCEL;
  }
}

}  // namespace

namespace platform::ui::detail {

int ShowMessageBox(const char* text, const char* caption, UINT type, Window* mainWindow) {
  EnsureUiStarted();
  // A running modal dialog comes before the main window as parent, so that the box stands in front
  // of it. With neither, the box has no parent.
  QWidget* parent = QApplication::activeModalWidget();
  if (parent == nullptr && mainWindow != nullptr) {
    parent = mainWindow->widget();
  }
  const std::vector<QMessageBox::StandardButton> buttons = ButtonsOf(type);
  // The flags lose the order of the buttons, so the vector is kept beside them.
  QMessageBox::StandardButtons set;
  for (QMessageBox::StandardButton button : buttons) {
    set |= button;
  }
  QMessageBox box(IconOf(type), QString::fromUtf8(caption),
                  QString::fromUtf8(text != nullptr ? text : ""), set, parent);
  // Without this Qt guesses the format, and text that looks like HTML would be shown as rich text.
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(buttons.front());
  // Queued before exec(), which returns only once the box has closed. The references stay valid
  // because both locals outlive that loop.
  if (WatchesMessageBoxes()) {
    // Inside the box's own loop, once it shows.
    QMetaObject::invokeMethod(
        &box,
        [&box, &buttons, type] {
          // Asked again, since the answer may have changed between queuing and delivery.
          if (WatchesMessageBoxes() &&
              OnMessageBox(box.text().toStdString(), box.windowTitle().toStdString(), type)) {
            // A click ends exec() with this button as its result, just as a user's click would.
            if (QAbstractButton* first = box.button(buttons.front())) {
              first->click();
            }
          }
        },
        Qt::QueuedConnection);
  }
  return ResultOf(box.exec(), buttons);
}

}  // namespace platform::ui::detail
