// SPDX-License-Identifier: GPL-2.0-or-later
// An SDL2 audio device that plays the speaker and owns the player clock while sound plays: its
// callback advances the machine one player tick at a time for every tick's worth of samples it
// plays, and renders those samples from the speaker as each tick leaves it. After about a
// second in which nothing sounded it gives the clock back to the timer thread, which closes the
// device (a paused SDL device still wakes the process a hundred times a second) and opens it
// again when sound starts (machine::ClockDevice). Only the audio subsystem of SDL is used, so
// it works without a display.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/audio/clocked_synth.h"
#include "frontend/audio/device_recording.h"
#include "machine/player_clock.h"

namespace vurnu::frontend {

class SdlAudioDevice : public machine::ClockDevice {
 public:
  // Sets up SDL's audio and opens the default device, paused, as mono float samples at the
  // synth's rate with about `buffer_frames` frames per callback. Null when no device opens;
  // `error` then says why.
  static std::unique_ptr<SdlAudioDevice> Create(machine::PlayerClock& clock,
                                                const SynthOptions& options,
                                                std::uint32_t buffer_frames, std::string& error);
  // Closes the device and SDL's audio.
  ~SdlAudioDevice() override;
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // machine::ClockDevice: on one thread at a time (the timer thread while the clock runs).
  bool Open() override;
  void Start() override;
  void Close() override;

  // Hands every sample the callback plays to `recording`, and tells it when the device starts
  // and stops (--record-audio). Before the clock starts; it must outlive the device's use.
  void SetRecording(DeviceRecording* recording) { recording_ = recording; }

 private:
  SdlAudioDevice(machine::PlayerClock& clock, const SynthOptions& options,
                 std::uint32_t buffer_frames);
  bool OpenDevice(std::string& error);
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Fill(float* out, std::size_t frames);

  machine::PlayerClock& clock_;
  const SynthOptions options_;
  const std::uint32_t buffer_frames_;
  std::uint32_t device_ = 0;  // 0 while closed
  // The callback's own while the device plays; set before it starts.
  ClockedSynth synth_;
  DeviceRecording* recording_ = nullptr;
};

}  // namespace vurnu::frontend
