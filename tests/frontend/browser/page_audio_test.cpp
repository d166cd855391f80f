// SPDX-License-Identifier: GPL-2.0-or-later
// The page's audio owns the clock while sound plays: it advances the ticks its samples need,
// stops for the game when a tick wakes it, and gives the clock back after a second of silence.
#include "frontend/browser/page_audio.h"

#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::frontend {
namespace {

// Sounds 440 Hz for a number of ticks once started, then switches the speaker off.
class ToneForTicks : public machine::TickListener {
 public:
  ToneForTicks(machine::Machine& machine, int ticks) : machine_(machine), ticks_left_(ticks) {}
  void OnPlayerTick() override {
    if (ticks_left_ == 0) return;
    if (--ticks_left_ == 0) {
      machine_.speaker().Off();
    } else if (!machine_.speaker().on()) {
      machine_.speaker().SoundDivisor(2711);
    }
  }
  bool IsRunning() const override { return ticks_left_ > 0; }

 private:
  machine::Machine& machine_;
  int ticks_left_;
};

class PageAudioTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kRateHz = 48'000;
  PageAudioTest() : machine(machine::ClockKind::kReal, streams), audio(machine, kRateHz) {}
  std::size_t Render(
      std::size_t frames, const std::function<bool()>& woken = [] { return false; }) {
    buffer.assign(frames, 0.0f);
    return audio.Render(buffer, woken);
  }
  machine::NullStreams streams;
  machine::Machine machine;
  PageAudio audio;
  std::vector<float> buffer;
};

TEST_F(PageAudioTest, AdvancesNoTicksBeforeSoundStarts) {
  EXPECT_EQ(Render(480), 0u);
  EXPECT_EQ(machine.ticks(), 0u);
  EXPECT_TRUE(audio.idle());
}

TEST_F(PageAudioTest, AdvancesTheTicksItsSamplesNeed) {
  ToneForTicks tone(machine, 1000);
  machine.InstallTickListener(&tone);
  audio.OnSoundStarted();
  EXPECT_EQ(Render(4800), 4800u);  // 0.1 s: 58.3 ticks, and the synth's short look-ahead
  EXPECT_GE(machine.ticks(), 59u);
  EXPECT_LE(machine.ticks(), 80u);
  float loudest = 0.0f;
  for (const float sample : buffer) loudest = std::max(loudest, std::abs(sample));
  EXPECT_GT(loudest, 0.4f);
  EXPECT_FALSE(audio.idle());
}

TEST_F(PageAudioTest, StopsForTheGameWhenATickWakesIt) {
  ToneForTicks tone(machine, 1000);
  machine.InstallTickListener(&tone);
  audio.OnSoundStarted();
  const std::size_t rendered = Render(4800, [&] { return machine.ticks() >= 10; });
  EXPECT_EQ(machine.ticks(), 10u);
  EXPECT_LT(rendered, 4800u);
}

TEST_F(PageAudioTest, GivesTheClockBackAfterASecondOfSilence) {
  ToneForTicks tone(machine, 100);
  machine.InstallTickListener(&tone);
  audio.OnSoundStarted();
  std::size_t frames = 0;
  for (int i = 0; i < 200 && !audio.idle(); ++i) frames += Render(480);
  ASSERT_TRUE(audio.idle());
  // 100 ticks of sound and a second of silence: about 1.17 s.
  EXPECT_NEAR(static_cast<double>(frames) / kRateHz, 1.17, 0.05);
  const std::uint64_t ticks = machine.ticks();
  EXPECT_EQ(Render(480), 0u);
  EXPECT_EQ(machine.ticks(), ticks);
}

}  // namespace
}  // namespace vurnu::frontend
