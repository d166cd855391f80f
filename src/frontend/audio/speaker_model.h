// SPDX-License-Identifier: GPL-2.0-or-later
// A model of the PC speaker as the listener hears it: it takes the speaker's settings, each held
// for whole player ticks, and renders them as samples at its sample rate. The audio device, the
// page and the WAV file each hold one, made by MakeSpeakerModel() from the run's options, so a
// new model (or a new stage after one, such as the small speaker's response) is chosen there
// and nowhere else.
//
// Input is a timeline of speaker states; output frame n is the sample at n / sample rate
// seconds from the input's start. A model may hold frames back until it knows what follows
// them (a fade-out depends on where the note ends), so Render() gives only ReadyFrames().
//
// One thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "frontend/audio/tick_frames.h"
#include "frontend/volume.h"
#include "machine/speaker.h"

namespace vurnu::frontend {

// A wave at full height swings between plus and minus this: headroom for a stage's overshoot.
inline constexpr float kSpeakerAmplitude = 0.5f;

struct SynthOptions {
  std::uint32_t sample_rate_hz = kDefaultSampleRateHz;
  bool speaker_filter = false;  // a small loudspeaker's response after the model
  // The player's volume, last of all (the audio device's; a file renders the game's own sound).
  const Volume* volume = nullptr;
};

class SpeakerModel {
 public:
  virtual ~SpeakerModel() = default;

  // The speaker holds `state` for the next `ticks` player ticks. A state with a new
  // change_count is a new setting of the speaker, even at the same divisor. A state held for
  // no ticks is never heard.
  virtual void Hold(machine::SpeakerState state, std::uint64_t ticks) = 0;
  // The input ends: the speaker is off from here on, and every frame can be rendered.
  virtual void Finish() = 0;
  // A new timeline from silence, its frame 0 at the next Hold(): for a device that plays again
  // after it was closed.
  virtual void Restart() = 0;

  // Frames that Render() can produce now.
  virtual std::uint64_t ReadyFrames() const = 0;
  // Renders up to out.size() ready frames into out; returns how many it wrote.
  virtual std::size_t Render(std::span<float> out) = 0;
};

// The model and stages `options` ask for.
std::unique_ptr<SpeakerModel> MakeSpeakerModel(const SynthOptions& options);

}  // namespace vurnu::frontend
