// The tone on ALSA's "default" device.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <numbers>

#include "platform/sound/beep_native.h"

namespace {

constexpr unsigned kRate = 48000;
// The longest tone played: a stray duration must not hold the caller (the dialog's only thread)
// for minutes. Longer requests are cut to this.
constexpr DWORD kMaxDurationMs = 5000;
// Enough buffering to ride out a busy moment without an underrun, short enough to stop promptly.
constexpr unsigned kLatencyUs = 50000;
// A quarter of full scale: 8000 Hz at full scale is painful.
constexpr double kAmplitude = 0.25 * 32767;
// A 2 ms fade at each end keeps the tone from starting and stopping with a click.
constexpr std::size_t kRampFrames = kRate / 500;

// ALSA prints its own diagnostics to stderr (a missing card, an unknown device); the system
// reports nothing, so those go nowhere.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void SilenceAlsa() {
  static std::once_flag once;
  std::call_once(once, [] { snd_lib_error_set_handler(IgnoreAlsaError); });
}

// Closes the PCM on every return path.
class PcmHandle {
 public:
  explicit PcmHandle(snd_pcm_t* pcm) : m_pcm(pcm) {}
  ~PcmHandle() { snd_pcm_close(m_pcm); }
  PcmHandle(const PcmHandle&) = delete;
  PcmHandle& operator=(const PcmHandle&) = delete;

  snd_pcm_t* get() const { return m_pcm; }

 private:
  snd_pcm_t* m_pcm;
};

// Writes all of `frames`, recovering from an underrun; false when the device gives up.
bool WriteAll(snd_pcm_t* pcm, const std::int16_t* frames, std::size_t count) {
  while (count > 0) {
    snd_pcm_sframes_t written = snd_pcm_writei(pcm, frames, count);
    if (written < 0) {
      if (snd_pcm_recover(pcm, static_cast<int>(written), 1) < 0) {
        return false;
      }
      continue;
    }
    frames += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

BOOL PlayTone(DWORD freq, DWORD duration) {
  SilenceAlsa();
  snd_pcm_t* raw = nullptr;
  // Opened without blocking so that a device held by another program refuses at once instead of
  // stalling the caller; the writes then block as usual, which paces the tone.
  if (snd_pcm_open(&raw, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    return FALSE;
  }
  PcmHandle pcm(raw);
  if (snd_pcm_nonblock(pcm.get(), 0) < 0 ||
      snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate,
                         1, kLatencyUs) < 0) {
    return FALSE;
  }
  const std::size_t total = static_cast<std::size_t>(kRate) * duration / 1000;
  const double step = 2 * std::numbers::pi * freq / kRate;
  std::array<std::int16_t, 1024> chunk{};
  for (std::size_t done = 0; done < total;) {
    const std::size_t count = std::min(chunk.size(), total - done);
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t n = done + i;
      const std::size_t from_edge = std::min(n, total - 1 - n);
      const double gain =
          from_edge < kRampFrames ? (static_cast<double>(from_edge) + 0.5) / kRampFrames : 1.0;
      chunk[i] = static_cast<std::int16_t>(
          std::lround(kAmplitude * gain * std::sin(step * static_cast<double>(n))));
    }
    if (!WriteAll(pcm.get(), chunk.data(), count)) {
      return FALSE;
    }
    done += count;
  }
  // Returns once the last sample has been played.
  snd_pcm_drain(pcm.get());
  return TRUE;
}

}  // namespace

namespace platform::native {

BOOL PlayBeep(DWORD freq, DWORD duration) {
  // A tone at or above half the sample rate cannot be played; it would sound as a lower one.
  if (freq == 0 || freq >= kRate / 2) {
    return FALSE;
  }
  if (duration == 0) {
    return TRUE;
  }
  return PlayTone(freq, std::min(duration, kMaxDurationMs));
}

}  // namespace platform::native
