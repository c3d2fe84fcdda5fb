#include "platform/sound/beep.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

// Every case points ALSA at its own configuration through ALSA_CONFIG_PATH, set before the
// case's first ALSA call: the device is a real ALSA plugin chain, only its end is a file or
// nothing. ctest runs each case in a process of its own.

#include "tests/support/case_name.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;
using namespace std::chrono_literals;

// Sets an environment variable for the guard's lifetime.
class EnvGuard {
 public:
  EnvGuard(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
      m_saved = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~EnvGuard() {
    if (m_saved) {
      ::setenv(m_name, m_saved->c_str(), 1);
    } else {
      ::unsetenv(m_name);
    }
  }
  EnvGuard(const EnvGuard&) = delete;
  EnvGuard& operator=(const EnvGuard&) = delete;

 private:
  const char* m_name;
  std::optional<std::string> m_saved;
};

// Sends everything written to fd 2 into a file for the guard's lifetime.
class StderrCapture {
 public:
  explicit StderrCapture(fs::path file) : m_file(std::move(file)) {
    std::fflush(stderr);
    m_saved = ::dup(2);
    const int fd = ::open(m_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::dup2(fd, 2);
    ::close(fd);
  }
  ~StderrCapture() { Restore(); }
  StderrCapture(const StderrCapture&) = delete;
  StderrCapture& operator=(const StderrCapture&) = delete;

  // Ends the capture and returns what was written.
  std::string Take() {
    Restore();
    std::ifstream in(m_file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  void Restore() {
    if (m_saved >= 0) {
      std::fflush(stderr);
      ::dup2(m_saved, 2);
      ::close(m_saved);
      m_saved = -1;
    }
  }

  fs::path m_file;
  int m_saved = -1;
};

// Replaces the beep for the guard's lifetime and restores the sound device after.
class BeepSinkGuard {
 public:
  explicit BeepSinkGuard(std::function<BOOL(DWORD, DWORD)> sink) {
    platform::SetBeepSink(std::move(sink));
  }
  ~BeepSinkGuard() { platform::SetBeepSink({}); }
  BeepSinkGuard(const BeepSinkGuard&) = delete;
  BeepSinkGuard& operator=(const BeepSinkGuard&) = delete;
};

// A temporary ALSA configuration whose default device is `device` (a PCM definition body).
class AlsaDevice {
 public:
  explicit AlsaDevice(const std::string& device)
      : m_config(m_dir.path() / "asoundrc"), m_env("ALSA_CONFIG_PATH", m_config.string()) {
    std::ofstream(m_config) << "pcm.!default {\n" << device << "\n}\n";
  }

  const fs::path& dir() const { return m_dir.path(); }

 private:
  TempDir m_dir;
  fs::path m_config;
  EnvGuard m_env;
};

std::vector<std::int16_t> ReadSamples(const fs::path& raw) {
  std::ifstream in(raw, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<std::int16_t> samples(bytes.size() / 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // Little-endian whatever the host.
    const auto lo = static_cast<unsigned char>(bytes[2 * i]);
    const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
    samples[i] = static_cast<std::int16_t>(lo | (hi << 8));
  }
  return samples;
}

// Sign changes, skipping exact zeros: two per period of a tone.
int ZeroCrossings(const std::vector<std::int16_t>& samples) {
  int crossings = 0;
  int last_sign = 0;
  for (std::int16_t s : samples) {
    const int sign = (s > 0) - (s < 0);
    if (sign != 0) {
      crossings += last_sign != 0 && sign != last_sign;
      last_sign = sign;
    }
  }
  return crossings;
}

// --- Through a device that records what it plays.

struct ToneCase {
  const char* name;
  DWORD freq;
  DWORD duration;
  BOOL result;
  std::size_t frames;  // expected within 10 %
  int crossings;       // expected within 5 %
};

class BeepCaptureTest : public ::testing::TestWithParam<ToneCase> {};

TEST_P(BeepCaptureTest, PlaysTheToneAsAsked) {
  const ToneCase& c = GetParam();
  TempDir dir("beep_");
  const fs::path raw = dir.path() / "tone.raw";
  AlsaDevice device("type file\nslave.pcm { type null }\nformat \"raw\"\nfile \"" + raw.string() +
                    "\"");
  StderrCapture err(dir.path() / "stderr");
  EXPECT_EQ(Beep(c.freq, c.duration), c.result);
  EXPECT_EQ(err.Take(), "");

  const std::vector<std::int16_t> samples = ReadSamples(raw);
  EXPECT_NEAR(static_cast<double>(samples.size()), static_cast<double>(c.frames),
              0.10 * static_cast<double>(c.frames));
  EXPECT_NEAR(ZeroCrossings(samples), c.crossings, 0.05 * c.crossings);
}

INSTANTIATE_TEST_SUITE_P(
    Tones, BeepCaptureTest,
    ::testing::Values(
        // The alarm's beep: 100 ms at 48000 frames a second, 800 periods.
        ToneCase{"Alarm8000Hz100ms", 8000, 100, 1, 4800, 1600},
        ToneCase{"Low440Hz250ms", 440, 250, 1, 12000, 220},
        // A stray duration is cut to five seconds rather than holding the caller for an hour.
        ToneCase{"HourLongCutToFiveSeconds", 1000, 3'600'000, 1, 240'000, 10'000},
        ToneCase{"ZeroDurationPlaysNothing", 1000, 0, 1, 0, 0},
        // At or above half the sample rate the tone would alias: refused, nothing played.
        ToneCase{"NyquistRefused", 24000, 100, 0, 0, 0},
        ToneCase{"ZeroFrequencyRefused", 0, 100, 0, 0, 0}),
    testing_support::CaseName{});

// --- Without a usable device: refused at once, in silence.

struct NoDeviceCase {
  const char* name;
  const char* device;
};

class BeepWithoutDeviceTest : public ::testing::TestWithParam<NoDeviceCase> {};

TEST_P(BeepWithoutDeviceTest, ReturnsZeroAtOnceAndPrintsNothing) {
  AlsaDevice device(GetParam().device);
  StderrCapture err(device.dir() / "stderr");
  const auto start = std::chrono::steady_clock::now();
  const BOOL result = Beep(8000, 100);
  const auto took = std::chrono::steady_clock::now() - start;
  const std::string printed = err.Take();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(printed, "");
  // A generous bound: the point is that no tone is waited for and nothing hangs.
  EXPECT_LT(took, 2s);
}

INSTANTIATE_TEST_SUITE_P(
    Devices, BeepWithoutDeviceTest,
    ::testing::Values(NoDeviceCase{"NoSuchCard", "type hw\ncard \"wakeminder_absent\""},
                      // Takes only mu-law samples.
                      NoDeviceCase{"RefusesSampleFormat",
                                   "type mulaw\nslave { pcm { type null } format S16_LE }"},
                      // Exactly two channels, so mono is refused.
                      NoDeviceCase{
                          "RefusesMono",
                          "type multi\nslaves.a { pcm { type null } channels 2 }\n"
                          "bindings.0 { slave a channel 0 }\nbindings.1 { slave a channel 1 }"},
                      NoDeviceCase{"UnknownPluginType", "type wakeminder_no_such_plugin"}),
    testing_support::CaseName{});

// --- The replaceable sink.

TEST(BeepSinkTest, SinkReceivesEveryToneAndItsResultIsReturned) {
  std::vector<std::pair<DWORD, DWORD>> calls;
  {
    BeepSinkGuard sink([&](DWORD freq, DWORD duration) {
      calls.emplace_back(freq, duration);
      return calls.size() == 1 ? 1 : 0;
    });
    EXPECT_EQ(Beep(8000, 100), 1);
    // The sink sees the values as given, even ones the device would refuse or cut.
    EXPECT_EQ(Beep(30000, 3'600'000), 0);
  }
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::pair<DWORD, DWORD>{8000, 100}));
  EXPECT_EQ(calls[1], (std::pair<DWORD, DWORD>{30000, 3'600'000}));
}

TEST(BeepSinkTest, EmptySinkRestoresTheDevice) {
  TempDir dir("beep_");
  const fs::path raw = dir.path() / "tone.raw";
  AlsaDevice device("type file\nslave.pcm { type null }\nformat \"raw\"\nfile \"" + raw.string() +
                    "\"");
  int calls = 0;
  {
    BeepSinkGuard sink([&](DWORD, DWORD) {
      ++calls;
      return 1;
    });
    Beep(8000, 100);
  }
  EXPECT_FALSE(fs::exists(raw));
  EXPECT_EQ(Beep(8000, 100), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ReadSamples(raw).size(), 4800u);
}

// Swapping sinks while another thread beeps loses no call and sends none to a released sink.
TEST(BeepSinkTest, SwapWhileBeepingIsSafe) {
  std::atomic<int> first{0};
  std::atomic<int> second{0};
  auto counting = [](std::atomic<int>& count) {
    return [&count](DWORD, DWORD) {
      ++count;
      return 1;
    };
  };
  BeepSinkGuard sink(counting(first));
  constexpr int kBeeps = 20000;
  std::thread beeper([] {
    for (int i = 0; i < kBeeps; ++i) {
      Beep(8000, 100);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    platform::SetBeepSink(counting(i % 2 == 0 ? second : first));
  }
  beeper.join();
  EXPECT_EQ(first + second, kBeeps);
}

}  // namespace
