#include "platform/kernel/window_message.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/kernel/critical_section.h"
#include "platform/kernel/window_message_native.h"

namespace platform {
namespace {

// A registered window. Its deliveries in progress are counted under its own lock, so that
// unregistering waits for this window's deliveries only.
struct Window {
  DeliverFunction m_deliver;  // set before the window is registered, never changed
  CriticalSection m_csDeliveries;
  Condition m_delivered;  // signalled when the last delivery in progress ends
  int m_nDeliveries WAKEMINDER_GUARDED_BY(m_csDeliveries) = 0;  // deliver calls in progress
};

// Registered windows by handle. A deliver function runs outside every lock, so that posting never
// waits for another window; unregistering waits until the window's deliveries in progress end.
// Lock order: the registry's, then a window's. A delivery is counted before the registry's lock
// is left, so that a window taken out of the registry has counted every delivery it will see.
struct Registry {
  CriticalSection m_csWindows;
  std::unordered_map<HWND, std::shared_ptr<Window>> m_windows WAKEMINDER_GUARDED_BY(m_csWindows);
  std::uintptr_t m_lastHandle WAKEMINDER_GUARDED_BY(m_csWindows) = 0;
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry;  // outlives every window that posts at exit
  return *registry;
}

}  // namespace

HWND RegisterWindow(DeliverFunction deliver) {
  Registry& registry = TheRegistry();
  auto window = std::make_shared<Window>();
  window->m_deliver = std::move(deliver);
  CriticalSectionGuard windows(registry.m_csWindows);
  HWND hwnd = reinterpret_cast<HWND>(++registry.m_lastHandle);
  registry.m_windows.emplace(hwnd, std::move(window));
  return hwnd;
}

void UnregisterWindow(HWND hwnd) {
  Registry& registry = TheRegistry();
  std::shared_ptr<Window> window;
  {
    CriticalSectionGuard windows(registry.m_csWindows);
    auto found = registry.m_windows.find(hwnd);
    if (found == registry.m_windows.end()) {
      return;
    }
    window = std::move(found->second);
    registry.m_windows.erase(found);
  }
  Window& gone = *window;
  CriticalSectionGuard deliveries(gone.m_csDeliveries);
  deliveries.Wait(gone.m_delivered, [&gone]() WAKEMINDER_REQUIRES(gone.m_csDeliveries) {
    return gone.m_nDeliveries == 0;
  });
}

}  // namespace platform

BOOL wakeminder_kernel::PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::Registry& registry = platform::TheRegistry();
  std::shared_ptr<platform::Window> window;
  {
    platform::CriticalSectionGuard windows(registry.m_csWindows);
    auto found = registry.m_windows.find(hwnd);
    if (found == registry.m_windows.end()) {
      return platform::native::PostToNativeWindow(hwnd, message, wParam, lParam);
    }
    if (!found->second->m_deliver) {
      return 0;
    }
    window = found->second;
    platform::CriticalSectionGuard deliveries(window->m_csDeliveries);
    ++window->m_nDeliveries;
  }
  // Ends the delivery also when the deliver function throws (out of memory), so that
  // UnregisterWindow never waits for it.
  struct DeliveryEnd {
    platform::Window& window;
    ~DeliveryEnd() {
      platform::CriticalSectionGuard deliveries(window.m_csDeliveries);
      if (--window.m_nDeliveries == 0) {
        window.m_delivered.NotifyAll();
      }
    }
  } end{*window};
  return window->m_deliver(message, wParam, lParam) ? 1 : 0;
}
