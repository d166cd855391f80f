// SPDX-License-Identifier: GPL-2.0-or-later
// The game's tunes, its tone and a legato run as they come out of the synth: where each note
// begins and ends, measured from the samples (the positions of the wave's own edges and the
// exact silence around it) against the exact time of its player tick, and the level where
// legato notes meet.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <functional>

#include "frontend/audio/speaker_model.h"
#include "game_tunes.h"
#include "intro_tune.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "signal_analysis.h"
#include "sound/sound.h"

namespace vurnu::frontend {
namespace {

using namespace testing;

// An onset or an end may be off by less than this (in frames).
constexpr double kOneFrame = 1.0;
// How far a crossing of a clean band-limited edge lies from the edge's true place at most.
constexpr double kCrossingTolerance = 0.1;
// Past a fade and the reach of the band-limited edges beside it: 2 ms.
constexpr double kSettleFrames = 96.0;

// The exact frame (a fraction) at which player tick `tick`, counting from 1, begins: what the
// player sets on that tick sounds from there.
double TickStartFrame(std::uint64_t tick, std::uint32_t rate_hz) {
  return static_cast<double>((tick - 1) * machine::kTimerPeriodsPerPlayerTick * rate_hz) /
         machine::kTimerInputHz;
}

double HalfPeriodFrames(std::uint16_t divisor, std::uint32_t rate_hz) {
  return static_cast<double>(divisor) * rate_hz / (2.0 * machine::kTimerInputHz);
}

// Renders the speaker tick by tick, as the audio device and the WAV file do.
class RenderingSink : public machine::TickSink {
 public:
  explicit RenderingSink(std::uint32_t rate_hz)
      : synth_(MakeSpeakerModel({.sample_rate_hz = rate_hz})) {}
  void OnTickDone(std::uint64_t /*tick*/, machine::SpeakerState speaker) override {
    synth_->Hold(speaker, 1);
    Drain();
  }
  std::vector<float> Finish() {
    synth_->Finish();
    Drain();
    return std::move(samples_);
  }

 private:
  void Drain() {
    std::array<float, 1024> block{};
    while (const std::size_t n = synth_->Render(block)) {
      samples_.insert(samples_.end(), block.begin(),
                      block.begin() + static_cast<std::ptrdiff_t>(n));
    }
  }
  std::unique_ptr<SpeakerModel> synth_;
  std::vector<float> samples_;
};

struct Rendered {
  std::vector<float> samples;
  std::uint32_t rate_hz;
  std::uint64_t first_tick;  // the tick the music's first entry began on
};

using Music = std::function<void(sound::Sound&)>;

// Plays `music` on a virtual machine to its end, starting off the origin of the sample grid,
// after `lead_in` (if any) has played and the speaker has been switched off again.
Rendered RenderMusic(std::uint32_t rate_hz, const Music& music, const Music& lead_in = {}) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  RenderingSink sink(rate_hz);
  machine.AddTickSink(&sink);
  sound::Sound sound(machine);
  if (lead_in) {
    lead_in(sound);
    machine.WaitForPlayer([] { return false; });
  }
  machine.Pause(std::chrono::milliseconds(100));
  const std::uint64_t first_tick = machine.ticks() + 1;
  music(sound);
  machine.WaitForPlayer([] { return false; });
  machine.Pause(std::chrono::milliseconds(20));
  return {sink.Finish(), rate_hz, first_tick};
}

// Where two regular waves are at the same point of their cycles, nearest `near`: where a wave
// that goes on in phase changed from the first pitch to the second.
double PhaseMeeting(const EdgeGrid& first, double first_half_period, const EdgeGrid& second,
                    double second_half_period, double near) {
  // In half cycles from each origin, (t - o1) / h1 and (t - o2) / h2 differ by whole cycles.
  const double rate_difference = 1.0 / first_half_period - 1.0 / second_half_period;
  const double offset = first.origin / first_half_period - second.origin / second_half_period;
  const double cycles = std::round((near * rate_difference - offset) / 2.0);
  return (2.0 * cycles + offset) / rate_difference;
}

// The first frame from `from` on that is not exact silence.
std::size_t FirstSound(const std::vector<float>& samples, std::size_t from) {
  while (from < samples.size() && samples[from] == 0.0f) ++from;
  return from;
}

// The frame after the last one before `to` that is not exact silence.
std::size_t SoundEnd(const std::vector<float>& samples, std::size_t to) {
  while (to > 0 && samples[to - 1] == 0.0f) --to;
  return to;
}

// Measures every sounding stretch of `stretches`, the first beginning on the rendered
// music's first tick.
void ExpectEachStretchOnItsTicks(const Rendered& rendered,
                                 const std::vector<SpeakerStretch>& stretches) {
  const std::vector<float>& samples = rendered.samples;
  std::vector<double> begins;  // the exact frame each stretch begins on, and where the last ends
  std::uint64_t tick = rendered.first_tick;
  for (const SpeakerStretch& stretch : stretches) {
    begins.push_back(TickStartFrame(tick, rendered.rate_hz));
    tick += stretch.ticks;
  }
  begins.push_back(TickStartFrame(tick, rendered.rate_hz));
  ASSERT_GT(samples.size(), begins.back() + kSettleFrames);

  std::vector<EdgeGrid> grids(stretches.size());
  std::vector<double> onsets(stretches.size());
  std::vector<double> ends(stretches.size());
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    const std::uint16_t divisor = stretches[i].divisor;
    if (divisor == 0) continue;
    SCOPED_TRACE("stretch " + std::to_string(i + 1) + " of " + std::to_string(stretches.size()));
    const double half_period = HalfPeriodFrames(divisor, rendered.rate_hz);
    const double on = begins[i];
    const double off = begins[i + 1];
    const bool after_silence = i == 0 || stretches[i - 1].divisor == 0;
    const bool into_silence = i + 1 == stretches.size() || stretches[i + 1].divisor == 0;
    const bool repeated = !after_silence && stretches[i - 1].divisor == divisor;

    // The wave's edges well inside the stretch: one every half period, falling and rising in
    // turn. That is its pitch and its phase.
    const double inner_from = on + (after_silence ? kSettleFrames : half_period);
    const double inner_to = off - (into_silence ? kSettleFrames : half_period);
    const std::vector<Crossing> crossings =
        FindCrossings(samples, static_cast<std::size_t>(std::ceil(inner_from)),
                      static_cast<std::size_t>(inner_to));
    ASSERT_GE(crossings.size(), 4u);
    grids[i] = FitEdgeGrid(crossings, half_period, on);
    EXPECT_LT(grids[i].max_residual, kCrossingTolerance);
    EXPECT_TRUE(grids[i].directions_match);

    if (after_silence || repeated) {
      // The wave starts afresh at the onset, high for its first half period.
      onsets[i] = grids[i].origin;
    } else {
      // It goes on in phase from the note before: the onset is where the two waves meet.
      const double before_half_period =
          HalfPeriodFrames(stretches[i - 1].divisor, rendered.rate_hz);
      onsets[i] = PhaseMeeting(grids[i - 1], before_half_period, grids[i], half_period, on);
    }
    EXPECT_NEAR(onsets[i], on, kOneFrame);

    if (after_silence) {
      // Exact silence up to the onset, sound from the first frame after it.
      const auto silence_from = static_cast<std::size_t>(std::max(0.0, on - kSettleFrames));
      const std::size_t first_sound = FirstSound(samples, silence_from);
      EXPECT_GT(static_cast<double>(first_sound), on);
      EXPECT_LE(static_cast<double>(first_sound), on + kOneFrame);
    } else {
      // Every half wave around the join is at full height: no dip where the notes meet.
      const double before_half_period =
          HalfPeriodFrames(stretches[i - 1].divisor, rendered.rate_hz);
      const std::vector<Crossing> around_join =
          FindCrossings(samples, static_cast<std::size_t>(on - 4 * before_half_period),
                        static_cast<std::size_t>(on + 4 * half_period));
      for (double level : PlateauLevels(samples, around_join)) {
        EXPECT_NEAR(level, kSpeakerAmplitude, 0.1 * kSpeakerAmplitude);
      }
    }
    if (into_silence) {
      // Sound up to the last frame before the end, exact silence after it.
      const auto silence_to = static_cast<std::size_t>(off + kSettleFrames);
      ends[i] = static_cast<double>(SoundEnd(samples, silence_to));
      EXPECT_GE(ends[i], off);
      EXPECT_LT(ends[i], off + kOneFrame);
    }
  }
  // Each stretch lasts its ticks: from its onset to its end, or to the next one's onset.
  for (std::size_t i = 0; i < stretches.size(); ++i) {
    if (stretches[i].divisor == 0) continue;
    SCOPED_TRACE("stretch " + std::to_string(i + 1));
    const bool into_silence = i + 1 == stretches.size() || stretches[i + 1].divisor == 0;
    const double end = into_silence ? ends[i] : onsets[i + 1];
    EXPECT_NEAR(end - onsets[i], begins[i + 1] - begins[i], kOneFrame);
  }
}

// At the synth's usual rate and at one whose frames fall differently on the ticks.
class TuneTimingTest : public ::testing::TestWithParam<std::uint32_t> {};

INSTANTIATE_TEST_SUITE_P(Rates, TuneTimingTest, ::testing::Values(48'000u, 44'100u),
                         [](const auto& case_info) {
                           return std::to_string(case_info.param) + "_hz";
                         });

TEST_P(TuneTimingTest, IntroTuneNotesBeginAndEndOnTheirTicks) {
  const Rendered rendered =
      RenderMusic(GetParam(), [](sound::Sound& sound) { sound.PlayMusic(kIntroTune); });
  ExpectEachStretchOnItsTicks(rendered, Stretches(IntroTuneNotes()));
}

TEST_P(TuneTimingTest, VictoryTunesBeginAndEndOnTheirTicks) {
  // As in the game, the speaker has sounded and been switched off before the victory.
  const Rendered rendered = RenderMusic(
      GetParam(),
      [](sound::Sound& sound) {
        sound.PlayMusic(kVictoryTuneLow);
        sound.PlayMusic(kVictoryTuneHigh);
      },
      [](sound::Sound& sound) { sound.PlayMusic(kIntroTune); });
  ExpectEachStretchOnItsTicks(rendered, Stretches(VictoryTuneNotes()));
}

TEST_P(TuneTimingTest, GameToneBeginsAndEndsOnItsTicks) {
  const Rendered rendered =
      RenderMusic(GetParam(), [](sound::Sound& sound) { sound.Tone(400, 0.444f); });
  ExpectEachStretchOnItsTicks(rendered, Stretches(GameToneNotes()));
}

TEST_P(TuneTimingTest, LegatoNotesMeetOnTheirTicksAtFullLevel) {
  const Rendered rendered =
      RenderMusic(GetParam(), [](sound::Sound& sound) { sound.PlayMusic(kLegatoRun); });
  ExpectEachStretchOnItsTicks(rendered, Stretches(LegatoRunNotes()));
}

}  // namespace
}  // namespace vurnu::frontend
