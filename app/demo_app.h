// CDemoApp: the demo program's application object.
//
// The program holds exactly one, as a global object. The class library's start-up code calls
// `InitInstance`, which runs the demo dialog modally and returns 0 once it has closed, so the
// program ends without a message loop of its own.
#pragma once

#include "platform/ui/class_library.h"

class CDemoApp : public CWinApp {
 public:
  // Keeps the class library's default application name (the executable's name).
  CDemoApp();

  // Sets the settings key, runs the dialog modally, destroys it (aborting an armed alarm) and
  // returns 0.
  BOOL InitInstance() override;

  const platform::ui::MessageTable* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageTable* GetThisMessageMap() { return &messageMap; }

 protected:
  using MessageMap = platform::ui::MessageMap<CDemoApp, CWinApp>;
  static const MessageMap messageMap;
};
