#include "platform/sound/beep.h"

#include <memory>
#include <mutex>
#include <utility>

#include "platform/sound/beep_native.h"

namespace {

using Sink = std::function<BOOL(DWORD, DWORD)>;

std::mutex g_sink_mutex;
std::shared_ptr<const Sink> g_sink;  // guarded by g_sink_mutex

}  // namespace

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
  std::shared_ptr<const Sink> sink;
  {
    std::lock_guard lock(g_sink_mutex);
    sink = g_sink;
  }
  if (sink) {
    return (*sink)(dwFreq, dwDuration);
  }
  return platform::native::PlayBeep(dwFreq, dwDuration);
}

namespace platform {

void SetBeepSink(std::function<BOOL(DWORD freq, DWORD duration)> sink) {
  std::shared_ptr<const Sink> replacement =
      sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
  {
    std::lock_guard lock(g_sink_mutex);
    g_sink.swap(replacement);
  }
  // The old sink is released here, outside the lock (a `Beep` still running it keeps its copy).
}

}  // namespace platform
