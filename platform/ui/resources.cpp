/*
 * Keeps two tables, of dialog templates and of icon bytes, from which resources are looked up by
 * number. They hold only pointers and spans, so registered data must outlive every lookup;
 * registering a number again replaces its entry.
 */
#include <map>

#include "platform/ui/detail/resources.h"
#include "platform/ui/dialog_template.h"

namespace platform::ui {
namespace {

// Resources are registered and read on the UI thread only.
std::map<int, const DialogTemplate*>& Dialogs() {
  // Built on first use, so a registration made during static initialization finds the map ready.
  static std::map<int, const DialogTemplate*> dialogs;
  return dialogs;
}

std::map<int, std::span<const std::byte>>& Icons() {
  static std::map<int, std::span<const std::byte>> icons;
  return icons;
}

}  // namespace

BOOL RegisterDialogResource(int id, const DialogTemplate& dialog) {
  Dialogs()[id] = &dialog;
  return TRUE;
}

BOOL RegisterIconResource(int id, std::span<const std::byte> icoFile) {
  Icons()[id] = icoFile;
  return TRUE;
}

const DialogTemplate* FindDialogResource(int id) {
  const auto it = Dialogs().find(id);
  return it != Dialogs().end() ? it->second : nullptr;
}

namespace detail {
std::span<const std::byte> FindIconResource(int id) {
  const auto it = Icons().find(id);
  // An unknown number gives an empty span.
  return it != Icons().end() ? it->second : std::span<const std::byte>{};
}
}  // namespace detail

}  // namespace platform::ui
