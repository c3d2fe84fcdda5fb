#include "platform/ui/detail/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRadioButton>

#include "platform/ui/detail/qt_text.h"
#include "platform/ui/detail/widgets.h"

namespace platform::ui::detail {
namespace {

// Qt names a checkable button a radio button only when it is auto-exclusive; ours are not, since
// the dialog's groups run them. Role, checked state and the press action are said here. Qt asks
// for the interface while the widget is still being built, so this holds to what every radio
// button has, not to RadioWidget.
class RadioAccessible : public QAccessibleWidget {
 public:
  explicit RadioAccessible(QRadioButton* radio)
      : QAccessibleWidget(radio, QAccessible::RadioButton) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && radio()->accessibleName().isEmpty()) {
      return WithoutMnemonic(radio()->text());
    }
    return QAccessibleWidget::text(kind);
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = radio()->isChecked();
    state.pressed = radio()->isDown();
    return state;
  }

  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }

  void doAction(const QString& action) override {
    if (action == pressAction()) {
      if (radio()->isEnabled()) {
        radio()->click();
      }
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }
};

QAccessibleInterface* Accessible(const QString&, QObject* object) {
  if (auto* radio = qobject_cast<QRadioButton*>(object)) {
    return new RadioAccessible(radio);
  }
  if (auto* arrows = dynamic_cast<UpDownWidget*>(object)) {
    return new QAccessibleWidget(arrows, QAccessible::SpinBox);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
  static const bool installed = [] {
    QAccessible::installFactory(&Accessible);
    return true;
  }();
  (void)installed;
}

}  // namespace platform::ui::detail
