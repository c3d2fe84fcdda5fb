#include "platform/sound/beep.h"

#include <memory>
#include <utility>

#include "platform/kernel/critical_section.h"
#include "platform/sound/beep_native.h"

namespace {

using Sink = std::function<BOOL(DWORD, DWORD)>;

platform::CriticalSection g_csSink;
std::shared_ptr<const Sink> g_pSink WAKEMINDER_GUARDED_BY(g_csSink);

}  // namespace

BOOL Beep(DWORD dwFreq, DWORD dwDuration) {
  std::shared_ptr<const Sink> sink;
  {
    platform::CriticalSectionGuard guard(g_csSink);
    sink = g_pSink;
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
    platform::CriticalSectionGuard guard(g_csSink);
    g_pSink.swap(replacement);
  }
  // The old sink is released here, outside the lock (a `Beep` still running it keeps its copy).
}

}  // namespace platform
