// SPDX-License-Identifier: GPL-2.0-or-later
// The run's sound as main() sets it up and takes it down: the outputs the options ask for, the
// device once the front-end shows, and the files finished at the end. Warnings go to standard
// error as they come.
#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "frontend/audio/audio_output.h"
#include "frontend/volume.h"
#include "machine/machine.h"

namespace vurnu::app {

// A warning (no audio device) goes to standard error.
// `warning`: what the front-end should show too, for it may cover the terminal that standard
// error shows in.
// Throws StartupError when a file the options name cannot be made.
std::unique_ptr<frontend::AudioOutput> OpenAudioOutput(const Options& options,
                                                       machine::Machine& machine,
                                                       std::string& warning, int end_request_fd,
                                                       const frontend::Volume& volume);

// The audio device, once the front-end is there; `warning` as for OpenAudioOutput.
void OpenAudioDevice(frontend::AudioOutput& output, std::string& warning);

// Stops the device and finishes the files; says each file that could not be written and
// returns how many.
int CloseAudio(frontend::AudioOutput& audio_output);

}  // namespace vurnu::app
