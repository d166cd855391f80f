// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/audio_output.h"

#include <iostream>
#include <span>
#include <vector>

#include "frontend/audio/device_recording.h"
#include "frontend/audio/sdl_audio_device.h"
#include "frontend/audio/speaker_log.h"
#include "frontend/audio/wav_writer.h"

namespace vurnu::frontend {
namespace {

// The recording of a run that has no device: the samples a device would play, rendered tick by
// tick on whichever thread owns the clock, as for the WAV output.
class RenderedRecording : public machine::TickSink {
 public:
  RenderedRecording(DeviceRecording& recording, const SynthOptions& options)
      : recording_(recording), model_(MakeSpeakerModel(options)), buffer_(4096) {
    recording_.DeviceStarted(0);
  }
  void OnTickDone(std::uint64_t /*tick*/, machine::SpeakerState speaker) override {
    model_->Hold(speaker, 1);
    RenderReady();
  }
  // The last note's fade; no tick may come after.
  void Finish() {
    model_->Finish();
    RenderReady();
  }

 private:
  void RenderReady() {
    while (const std::size_t rendered = model_->Render(buffer_)) {
      recording_.Played(std::span<const float>(buffer_).first(rendered));
    }
  }
  DeviceRecording& recording_;
  std::unique_ptr<SpeakerModel> model_;
  std::vector<float> buffer_;
};

class Output : public AudioOutput, public console::ConsoleObserver {
 public:
  Output(machine::Machine& machine, const AudioOptions& options, std::ostream& warnings)
      : machine_(machine) {
    const SynthOptions synth{.sample_rate_hz = options.sample_rate_hz,
                             .speaker_filter = options.speaker_filter};
    SynthOptions device_synth = synth;
    device_synth.volume = options.volume;
    if (options.speaker_log_path) {
      log_ = std::make_unique<SpeakerLog>(*options.speaker_log_path, options.end_request_fd);
      machine.AddTickSink(log_.get());
    }
    switch (options.kind) {
      case AudioKind::kNone:
        break;
      case AudioKind::kWav:
        wav_ = std::make_unique<WavWriter>(options.wav_path, synth);
        machine.AddTickSink(wav_.get());
        break;
      case AudioKind::kDevice: {
        if (options.record_audio_path) {
          recording_ =
              std::make_unique<DeviceRecording>(*options.record_audio_path, options.sample_rate_hz);
        }
        device_wanted_ = true;
        break;
      }
    }
    device_synth_ = device_synth;
    device_buffer_frames_ = options.device_buffer_frames;
    program_name_ = options.program_name;
    if (!options.defer_device) OpenDevice(warnings);
  }

  void OpenDevice(std::ostream& warnings) override {
    if (!device_wanted_) return;
    device_wanted_ = false;
    if (machine_.clock_kind() != machine::ClockKind::kVirtual) {
      std::string error;
      device_ = SdlAudioDevice::Create(machine_, device_synth_, device_buffer_frames_, error);
      if (device_ && recording_) device_->SetRecording(recording_.get());
      if (!device_) {
        // What it means first: a narrow terminal may show only the start of the line.
        warnings << program_name_ << ": no audio device, playing without sound (" << error
                 << "); --audio=none plays silent without this warning\n";
      }
    }
    if (recording_ && !device_) {
      rendered_recording_ = std::make_unique<RenderedRecording>(*recording_, device_synth_);
      machine_.AddTickSink(rendered_recording_.get());
    }
  }
  ~Output() override {
    try {
      Close();
    } catch (const AudioError&) {
      // Reported by Close() to callers that call it.
    }
  }

  void Start() override {
    if (device_) machine_.SetClockDevice(device_.get());
  }
  console::ConsoleObserver* console_observer() override { return this; }
  // Game thread.
  void OnInputWaitBegins() override {
    if (wav_) wav_->Flush();
    if (log_) log_->Flush();
  }
  void Close() override {
    // Only the first close stops the device and looks at the machine: the destructor's may come
    // after the machine is gone.
    if (!closed_) {
      closed_ = true;
      if (device_) {
        device_->Close();
        machine_.SetClockDevice(nullptr);
      }
      // The closing steps switch the speaker off on the game thread, after the last tick the
      // clock ran: log that change as the next tick would have seen it.
      if (log_) log_->OnTickDone(machine_.ticks() + 1, machine_.speaker().state());
      if (rendered_recording_) rendered_recording_->Finish();
      last_tick_ = machine_.ticks();
    }
    // Every file is written even when another fails, and each failure is said.
    std::string failures;
    for (auto close : {+[](Output& o) {
                         if (o.wav_) o.wav_->Close();
                       },
                       +[](Output& o) {
                         if (o.recording_) o.recording_->Close(o.last_tick_);
                       },
                       +[](Output& o) {
                         if (o.log_) o.log_->Close();
                       }}) {
      try {
        close(*this);
      } catch (const AudioError& error) {
        failures += (failures.empty() ? "" : "\n") + std::string(error.what());
      }
    }
    if (!failures.empty()) throw AudioError(failures);
  }

 private:
  machine::Machine& machine_;
  std::unique_ptr<SpeakerLog> log_;
  std::unique_ptr<WavWriter> wav_;
  std::unique_ptr<DeviceRecording> recording_;
  std::unique_ptr<RenderedRecording> rendered_recording_;
  std::unique_ptr<SdlAudioDevice> device_;  // after the recording: it may hold a pointer to it
  // What the device is opened with, once OpenDevice() comes.
  bool device_wanted_ = false;
  SynthOptions device_synth_;
  std::uint32_t device_buffer_frames_ = 0;
  std::string program_name_;
  std::uint64_t last_tick_ = 0;
  bool closed_ = false;
};

}  // namespace

bool ParseAudioOption(std::string_view value, AudioOptions& options) {
  constexpr std::string_view kWavPrefix = "wav:";
  if (value == "device") {
    options.kind = AudioKind::kDevice;
  } else if (value == "none") {
    options.kind = AudioKind::kNone;
  } else if (value.starts_with(kWavPrefix) && value.size() > kWavPrefix.size()) {
    options.kind = AudioKind::kWav;
    // The command line's UTF-8, which Windows' paths would read in the ANSI code page.
    const std::string_view file = value.substr(kWavPrefix.size());
    options.wav_path = std::filesystem::path(
        std::u8string(reinterpret_cast<const char8_t*>(file.data()), file.size()));
  } else {
    return false;
  }
  return true;
}

std::unique_ptr<AudioOutput> OpenAudio(machine::Machine& machine, const AudioOptions& options) {
  return OpenAudio(machine, options, std::cerr);
}

std::unique_ptr<AudioOutput> OpenAudio(machine::Machine& machine, const AudioOptions& options,
                                       std::ostream& warnings) {
  return std::make_unique<Output>(machine, options, warnings);
}

}  // namespace vurnu::frontend
