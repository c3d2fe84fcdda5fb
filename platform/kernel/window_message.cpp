#include "platform/kernel/window_message.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace platform {
namespace {

struct Window {
  DeliverFunction deliver;
  int deliveries = 0;  // guarded by Registry::mutex: deliver calls in progress
};

// Registered windows by handle. A deliver function runs outside the lock, so that posting never
// waits for another window; unregistering waits until the window's deliveries in progress end.
struct Registry {
  std::mutex mutex;
  std::condition_variable delivered;  // signalled when a window's last delivery ends
  std::unordered_map<HWND, std::shared_ptr<Window>> windows;  // guarded by mutex
  std::uintptr_t last_handle = 0;                             // guarded by mutex
};

Registry& TheRegistry() {
  static Registry* const registry = new Registry;  // outlives every window that posts at exit
  return *registry;
}

}  // namespace

HWND RegisterWindow(DeliverFunction deliver) {
  Registry& registry = TheRegistry();
  auto window = std::make_shared<Window>();
  window->deliver = std::move(deliver);
  std::lock_guard lock(registry.mutex);
  HWND hwnd = reinterpret_cast<HWND>(++registry.last_handle);
  registry.windows.emplace(hwnd, std::move(window));
  return hwnd;
}

void UnregisterWindow(HWND hwnd) {
  Registry& registry = TheRegistry();
  std::unique_lock lock(registry.mutex);
  auto found = registry.windows.find(hwnd);
  if (found == registry.windows.end()) {
    return;
  }
  std::shared_ptr<Window> window = std::move(found->second);
  registry.windows.erase(found);
  registry.delivered.wait(lock, [&window] { return window->deliveries == 0; });
}

}  // namespace platform

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  platform::Registry& registry = platform::TheRegistry();
  std::shared_ptr<platform::Window> window;
  {
    std::lock_guard lock(registry.mutex);
    auto found = registry.windows.find(hwnd);
    if (found == registry.windows.end() || !found->second->deliver) {
      return 0;
    }
    window = found->second;
    ++window->deliveries;
  }
  // Ends the delivery also when the deliver function throws (out of memory), so that
  // UnregisterWindow never waits for it.
  struct DeliveryEnd {
    platform::Registry& registry;
    platform::Window& window;
    ~DeliveryEnd() {
      std::lock_guard lock(registry.mutex);
      if (--window.deliveries == 0) {
        registry.delivered.notify_all();
      }
    }
  } end{registry, *window};
  return window->deliver(message, wParam, lParam) ? 1 : 0;
}
