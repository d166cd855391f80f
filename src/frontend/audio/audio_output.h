// SPDX-License-Identifier: GPL-2.0-or-later
// What the listener hears, for the app: the speaker played on an audio device, written to a
// WAV file, or nothing, with an optional speaker log beside any of them.
//
// Use, once per run:
//   1. auto audio = OpenAudio(machine, options);   // before the clock starts; may throw
//      AudioError for a WAV file or speaker log that cannot be written
//   2. install the player (machine.InstallTickListener), then audio->Start() and
//      machine.StartClock(): the timer thread (real clock) or the waits (virtual clock) own the
//      player clock; with a device, the timer lends the clock to the device's callback while
//      sound plays (audio->Start() made it the machine's clock device), closes the device
//      after about a second of silence and opens it again when sound starts.
//   3. at the end: machine.StopClock(), then audio->Close() (or destroy it), which stops the
//      device and writes the rest of the WAV file and the log. The machine keeps pointers to
//      the sinks, so advance no more ticks after that.
// Both files are written as the run goes; console_observer() writes out what waits in their
// buffers each time the game begins to wait for input.
//
// With --audio=device and no device: one warning line on `warnings`, the run plays silently on
// the timer thread. A virtual run never opens a device (it runs faster than real time).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_events.h"
#include "frontend/audio/audio_error.h"
#include "frontend/audio/tick_frames.h"
#include "frontend/volume.h"
#include "machine/machine.h"

namespace vurnu::frontend {

enum class AudioKind { kDevice, kNone, kWav };

struct AudioOptions {
  AudioKind kind = AudioKind::kDevice;
  std::filesystem::path wav_path;  // for kWav
  bool speaker_filter = false;     // a small loudspeaker's response on the output
  std::optional<std::filesystem::path> speaker_log_path;
  // For kDevice: what the device plays, written to a WAV file as it plays (device_recording.h).
  // Without a device (none opens, or the virtual clock) the file gets what a device would.
  std::optional<std::filesystem::path> record_audio_path;
  // For kDevice: the player's volume (keys may change it while the device plays); null: full.
  // A WAV file (kWav) holds the game's own sound, at full volume.
  const Volume* volume = nullptr;
  // Turns readable once the run is to end, so that a speaker log whose reader has stopped
  // (a FIFO) holds no thread past it; -1: none.
  int end_request_fd = -1;
  std::uint32_t sample_rate_hz = kDefaultSampleRateHz;
  std::uint32_t device_buffer_frames = 512;  // about 10.7 ms at 48 kHz
  std::string program_name = "vurnu";        // names the program in the no-device warning
  // For kDevice: open the device only when OpenDevice() is called (a window first shows
  // itself: finding a device can take a tenth of a second), not in OpenAudio.
  bool defer_device = false;
};

// Reads the value of --audio: "device", "none" or "wav:FILE" (FILE not empty) into `options`;
// false for anything else.
bool ParseAudioOption(std::string_view value, AudioOptions& options);

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // Lets the device (when there is one) play and take the clock from the machine's timer;
  // call once the player is installed, before machine.StartClock().
  virtual void Start() = 0;
  // With AudioOptions::defer_device: opens the device now, before Start(); a device that does
  // not open is one warning line on `warnings`. Nothing otherwise, or a second time.
  virtual void OpenDevice(std::ostream& warnings) = 0;
  // Stops the device and writes the files. Throws AudioError when a write failed: one line
  // for each file that could not be written.
  virtual void Close() = 0;
  // Hears the game begin each wait for input, and writes out what the WAV file and the speaker
  // log hold so far, so that an end the program cannot see loses nothing before it. Added to
  // the run's console events before the game starts.
  virtual console::ConsoleObserver* console_observer() = 0;
};

std::unique_ptr<AudioOutput> OpenAudio(machine::Machine& machine, const AudioOptions& options);
std::unique_ptr<AudioOutput> OpenAudio(machine::Machine& machine, const AudioOptions& options,
                                       std::ostream& warnings);

}  // namespace vurnu::frontend
