// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/sdl_audio_device.h"

#include <SDL.h>

#include <cstring>

#include "frontend/quiet_standard_error.h"

namespace vurnu::frontend {

SdlAudioDevice::SdlAudioDevice(machine::PlayerClock& clock, const SynthOptions& options,
                               std::uint32_t buffer_frames)
    : clock_(clock), options_(options), buffer_frames_(buffer_frames), synth_(clock, options) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Create(machine::PlayerClock& clock,
                                                       const SynthOptions& options,
                                                       std::uint32_t buffer_frames,
                                                       std::string& error) {
  // The sound libraries under SDL print their own diagnostics while they probe for a device;
  // the caller reports a failure in one line, so keep theirs off the user's terminal.
  const QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(clock, options, buffer_frames));
  if (!device->OpenDevice(error)) return nullptr;  // its destructor ends SDL's audio
  return device;
}

bool SdlAudioDevice::OpenDevice(std::string& error) {
  SDL_AudioSpec wanted{};
  wanted.freq = static_cast<int>(options_.sample_rate_hz);
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 1;
  wanted.samples = static_cast<Uint16>(buffer_frames_);
  wanted.callback = &SdlAudioDevice::Callback;
  wanted.userdata = this;
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to what the hardware takes, so the callback always
  // renders the synth's own format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device_ == 0) {
    error = SDL_GetError();
    return false;
  }
  return true;
}

SdlAudioDevice::~SdlAudioDevice() {
  Close();
  const QuietStandardError quiet;  // what the sound libraries say as they close
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
  if (device_ != 0) return true;
  // The sound libraries' diagnostics would land on the game's screen in a terminal.
  const QuietStandardError quiet;
  std::string error;  // the sound plays unheard on the timer; the next one tries again
  return OpenDevice(error);
}

void SdlAudioDevice::Start() {
  // SDL takes the device's lock to start it and holds it around every callback: what is set
  // here is the callback's before its first call.
  synth_.TakeClock();
  if (recording_ != nullptr) recording_->DeviceStarted(clock_.ticks());
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioDevice::Close() {
  if (device_ == 0) return;
  // Waits for a callback in progress; none runs afterwards.
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  if (recording_ != nullptr) recording_->DeviceStopped();
}

void SdlAudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  const auto frames = static_cast<std::size_t>(bytes) / sizeof(float);
  static_cast<SdlAudioDevice*>(self)->Fill(reinterpret_cast<float*>(stream), frames);
}

void SdlAudioDevice::Fill(float* out, std::size_t frames) {
  // The clock: as many ticks as these samples (and the synth's short look-ahead) cover.
  const std::size_t rendered = synth_.Render(std::span<float>(out, frames));
  if (rendered < frames) std::memset(out + rendered, 0, (frames - rendered) * sizeof(float));
  if (recording_ != nullptr) recording_->Played(std::span<const float>(out, frames));
}

}  // namespace vurnu::frontend
