// SPDX-License-Identifier: GPL-2.0-or-later
// PlayMusic to the first note on the audio device: from the call to the moment the device's
// callback advances the tick on which the note begins and renders its first samples for the
// device. With the device closed (after a second and a half of silence, so that it has given
// the clock back and closed) the timer thread has to open it again first; with it still open
// (a fifth of a second after the last note) it only has to go on. The goal: at most one clock
// tick, 65,536 / 1,193,180 s (54.9 ms), with the device closed.
//
// Usage: vurnu_first_note_latency [--trials=N]   (SDL_AUDIODRIVER defaults to dummy)
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <sstream>
#include <thread>
#include <vector>

#include "frontend/audio/audio_output.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "sound/sound.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kClockTickMs = 65'536.0 * 1000.0 / vurnu::machine::kTimerInputHz;

// The time of the first tick, from a point on, on which the speaker sounds; and the last tick
// of the thread that advanced it, the device's callback while the device is open.
class FirstSound : public vurnu::machine::TickSink {
 public:
  void Arm() {
    heard_ns_ = 0;
    armed_ = true;
  }
  void OnTickDone(std::uint64_t /*tick*/, vurnu::machine::SpeakerState speaker) override {
    const Clock::rep now_ns = Clock::now().time_since_epoch().count();
    if (std::this_thread::get_id() == sounding_thread_.load()) last_sounding_thread_ns_ = now_ns;
    if (!armed_.load() || speaker.divisor == 0) return;
    heard_ns_ = now_ns;
    sounding_thread_ = std::this_thread::get_id();
    armed_ = false;
  }
  // Zero until it was heard.
  Clock::time_point heard() const { return TimeOf(heard_ns_.load()); }
  Clock::time_point last_tick_of_sounding_thread() const {
    return TimeOf(last_sounding_thread_ns_.load());
  }

 private:
  static Clock::time_point TimeOf(Clock::rep ns) {
    return ns == 0 ? Clock::time_point{} : Clock::time_point(Clock::duration(ns));
  }
  std::atomic<bool> armed_{false};
  std::atomic<Clock::rep> heard_ns_{0};
  std::atomic<std::thread::id> sounding_thread_{};
  std::atomic<Clock::rep> last_sounding_thread_ns_{0};
};

// True when the thread that played the last note (the device's callback) has advanced no tick
// for a tenth of a second: while the device is open its callback ticks every few milliseconds.
bool DeviceClosed(const FirstSound& first_sound) {
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return Clock::now() - first_sound.last_tick_of_sounding_thread() >=
         std::chrono::milliseconds(100);
}

struct Figures {
  double median_ms;
  double p90_ms;
  double max_ms;
  int within_clock_tick;
};

Figures Summarize(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  // Nearest rank: the smallest value that at least `fraction` of the measurements reach.
  const auto at = [&](double fraction) {
    const auto rank =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(ms.size())));
    return ms[std::clamp<std::size_t>(rank, 1, ms.size()) - 1];
  };
  return {at(0.5), at(0.9), ms.back(),
          static_cast<int>(
              std::count_if(ms.begin(), ms.end(), [](double v) { return v <= kClockTickMs; }))};
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"vurnu_first_note_latency: PlayMusic to the first note on the audio device"};
  int trials = 20;
  cli.add_option("--trials", trials, "measurements of each kind")->check(CLI::PositiveNumber);
  CLI11_PARSE(cli, argc, argv);
  ::setenv("SDL_AUDIODRIVER", "dummy", /*overwrite=*/0);

  vurnu::machine::NullStreams streams;
  vurnu::machine::Machine machine(vurnu::machine::ClockKind::kReal, streams);
  vurnu::sound::Sound sound(machine);
  FirstSound first_sound;
  machine.AddTickSink(&first_sound);
  std::ostringstream warnings;
  auto output = vurnu::frontend::OpenAudio(machine, vurnu::frontend::AudioOptions{}, warnings);
  if (!warnings.str().empty()) {
    std::fprintf(stderr, "%s", warnings.str().c_str());  // no device to measure
    return 1;
  }
  output->Start();
  machine.StartClock();

  struct Kind {
    const char* name;
    std::chrono::milliseconds silence_before;
    std::vector<double> latencies_ms;
  };
  Kind kinds[] = {{"device closed", std::chrono::milliseconds(1500), {}},
                  {"device open", std::chrono::milliseconds(200), {}}};
  // A little more silence, at random, so that the calls fall anywhere in the device's period.
  std::mt19937 random(12);
  std::uniform_int_distribution<int> jitter_us(0, 20'000);
  int not_closed = 0;
  for (int trial = 0; trial < trials; ++trial) {
    for (Kind& kind : kinds) {
      std::this_thread::sleep_for(kind.silence_before +
                                  std::chrono::microseconds(jitter_us(random)));
      if (kind.silence_before > std::chrono::seconds(1) && !DeviceClosed(first_sound)) ++not_closed;
      first_sound.Arm();
      const Clock::time_point called = Clock::now();
      sound.PlayMusic("MBT255L64O4C");
      machine.WaitForPlayer([] { return false; });
      const Clock::time_point heard = first_sound.heard();
      if (heard == Clock::time_point{}) {
        std::fprintf(stderr, "the note was not heard\n");
        return 1;
      }
      kind.latencies_ms.push_back(
          std::chrono::duration<double, std::milli>(heard - called).count());
    }
  }
  machine.StopClock();
  output->Close();

  const char* driver = std::getenv("SDL_AUDIODRIVER");
  for (const Kind& kind : kinds) {
    const Figures figures = Summarize(kind.latencies_ms);
    std::printf(
        "first note, %s (%s driver): median %.1f ms, p90 %.1f ms, max %.1f ms, %d/%d within "
        "one clock tick (%.1f ms)\n",
        kind.name, driver, figures.median_ms, figures.p90_ms, figures.max_ms,
        figures.within_clock_tick, trials, kClockTickMs);
  }
  if (not_closed > 0) std::printf("(%d times the device had not closed)\n", not_closed);
  return 0;
}
