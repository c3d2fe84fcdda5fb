// The demo dialog's template, read from the program's own data.
#include "bench/bare_dialog_data.h"

#include "app/demo_template.h"

const BareDialog& BareDialogData() {
  // Built on the first call, with initialisation that is safe across threads; later calls return
  // the same object, so the reference stays valid until static destruction.
  static const BareDialog dialog = [] {
    // Values are matched to BareDialog's members by position, so both orders must change together.
    BareDialog result{kDemoDialog.caption,   kDemoDialog.style,     kDemoDialog.exStyle,
                      kDemoDialog.x,         kDemoDialog.y,         kDemoDialog.cx,
                      kDemoDialog.cy,        kDemoDialog.pointSize, kDemoDialog.typeface,
                      kDemoDialog.weight,    kDemoDialog.italic != 0, kDemoDialog.charset,
                      {}};
    for (const platform::ui::ControlTemplate& control : kDemoDialog.controls) {
      result.controls.push_back({control.id, control.windowClass, control.caption, control.x,
                                 control.y, control.cx, control.cy, control.style,
                                 control.exStyle});
    }
    // The string views copy no text: the template's strings must outlive this object.
    return result;
  }();
  return dialog;
}
