/*
 * Keeps one unlocked table from window handles to backend windows, through which a handle also
 * leads to the CWnd that gets its messages.
 */
#include "platform/ui/detail/window_handles.h"

#include <unordered_map>

namespace platform::ui::detail {
namespace {

std::unordered_map<HWND, Window*>& Handles() {
  static std::unordered_map<HWND, Window*> handles;
  return handles;
}

}  // namespace

void RegisterHandle(HWND hwnd, Window* window) {
  Handles()[hwnd] = window;
}

void UnregisterHandle(HWND hwnd) {
  Handles().erase(hwnd);
}

Window* WindowFromHandle(HWND hwnd) {
  // Uses find because operator[] would insert a null entry for each unknown handle.
  const auto it = Handles().find(hwnd);
  return it != Handles().end() ? it->second : nullptr;
}

CWnd* OwnerOfHandle(HWND hwnd) {
  Window* window = WindowFromHandle(hwnd);
  return window != nullptr ? OwnerOf(*window) : nullptr;
}

}  // namespace platform::ui::detail
