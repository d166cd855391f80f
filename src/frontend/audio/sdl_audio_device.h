// SPDX-License-Identifier: GPL-2.0-or-later
// An SDL2 audio device that owns the player clock: its callback advances the machine one
// player tick at a time for every tick's worth of samples it plays, and renders those samples
// from the speaker as each tick leaves it. Only the audio subsystem of SDL is used, so it works
// without a display.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "frontend/audio/square_wave_synth.h"
#include "machine/machine.h"

namespace vurnu::frontend::audio {

class SdlAudioDevice {
 public:
  // Opens the default device, paused, as mono float samples at the synth's rate with about
  // `buffer_frames` frames per callback. Null when no device opens; `error` then says why.
  static std::unique_ptr<SdlAudioDevice> Open(machine::Machine& machine,
                                              const SynthOptions& options,
                                              std::uint32_t buffer_frames, std::string& error);
  ~SdlAudioDevice();
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  // Starts playing, and with it the player clock.
  void Start();
  // Stops the device; the clock stops with it.
  void Close();

  // Frames the callback has given the device since Start() (SDL plays silence before it).
  std::uint64_t frames_played() const { return frames_played_.load(); }

 private:
  SdlAudioDevice(machine::Machine& machine, const SynthOptions& options);
  static void Callback(void* self, std::uint8_t* stream, int bytes);
  void Fill(float* out, std::size_t frames);

  machine::Machine& machine_;
  SquareWaveSynth synth_;
  std::uint32_t device_ = 0;
  bool closed_ = false;  // only the thread that opened the device starts and closes it
  std::atomic<std::uint64_t> frames_played_{0};
};

}  // namespace vurnu::frontend::audio
