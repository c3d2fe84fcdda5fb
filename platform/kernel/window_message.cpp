#include "platform/kernel/window_message.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/kernel/mutex.h"
#include "platform/kernel/window_message_native.h"

namespace platform {
namespace {

struct Window {
  DeliverFunction m_deliver;  // set before the window is registered, never changed
  int m_nDeliveries = 0;      // guarded by the registry's m_mutex: deliver calls in progress
};

// Registered windows by handle. A deliver function runs outside the lock, so that posting never
// waits for another window; unregistering waits until the window's deliveries in progress end.
struct Registry {
  Mutex m_mutex;
  Condition m_delivered;  // signalled when a window's last delivery ends
  std::unordered_map<HWND, std::shared_ptr<Window>> m_windows WAKEMINDER_GUARDED_BY(m_mutex);
  std::uintptr_t m_lastHandle WAKEMINDER_GUARDED_BY(m_mutex) = 0;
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
  MutexLock lock(registry.m_mutex);
  HWND hwnd = reinterpret_cast<HWND>(++registry.m_lastHandle);
  registry.m_windows.emplace(hwnd, std::move(window));
  return hwnd;
}

void UnregisterWindow(HWND hwnd) {
  Registry& registry = TheRegistry();
  MutexLock lock(registry.m_mutex);
  auto found = registry.m_windows.find(hwnd);
  if (found == registry.m_windows.end()) {
    return;
  }
  std::shared_ptr<Window> window = std::move(found->second);
  registry.m_windows.erase(found);
  lock.Wait(registry.m_delivered, [&window] { return window->m_nDeliveries == 0; });
}

}  // namespace platform

BOOL wakeminder_kernel::PostMessage(HWND hwnd, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  platform::Registry& registry = platform::TheRegistry();
  std::shared_ptr<platform::Window> window;
  {
    platform::MutexLock lock(registry.m_mutex);
    auto found = registry.m_windows.find(hwnd);
    if (found == registry.m_windows.end()) {
      return platform::native::PostToNativeWindow(hwnd, message, wParam, lParam);
    }
    if (!found->second->m_deliver) {
      return 0;
    }
    window = found->second;
    ++window->m_nDeliveries;
  }
  // Ends the delivery also when the deliver function throws (out of memory), so that
  // UnregisterWindow never waits for it.
  struct DeliveryEnd {
    platform::Registry& registry;
    platform::Window& window;
    ~DeliveryEnd() {
      platform::MutexLock lock(registry.m_mutex);
      if (--window.m_nDeliveries == 0) {
        registry.m_delivered.NotifyAll();
      }
    }
  } end{registry, *window};
  return window->m_deliver(message, wParam, lParam) ? 1 : 0;
}
