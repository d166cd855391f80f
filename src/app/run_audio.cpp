// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/run_audio.h"

#include <iostream>
#include <sstream>

#include "app/startup_error.h"

namespace vurnu::app {

std::unique_ptr<frontend::AudioOutput> OpenAudioOutput(const Options& options,
                                                       machine::Machine& machine,
                                                       std::string& warning, int end_request_fd,
                                                       const frontend::Volume& volume) {
  frontend::AudioOptions audio_options;
  frontend::ParseAudioOption(options.audio, audio_options);  // the option parser checked it
  audio_options.speaker_filter = options.speaker_filter;
  audio_options.speaker_log_path = options.speaker_log_file;
  audio_options.record_audio_path = options.record_audio_file;
  audio_options.volume = &volume;
  audio_options.end_request_fd = end_request_fd;
  // Opened once the front-end shows itself (OpenAudioDevice).
  audio_options.defer_device = true;
  std::ostringstream warnings;
  std::unique_ptr<frontend::AudioOutput> output;
  try {
    output = frontend::OpenAudio(machine, audio_options, warnings);
  } catch (const frontend::AudioError& error) {
    throw StartupError{"R6106", error.what()};
  }
  warning = warnings.str();
  std::cerr << warning << std::flush;
  while (!warning.empty() && warning.back() == '\n') warning.pop_back();
  return output;
}

void OpenAudioDevice(frontend::AudioOutput& output, std::string& warning) {
  std::ostringstream warnings;
  output.OpenDevice(warnings);
  warning = warnings.str();
  std::cerr << warning << std::flush;
  while (!warning.empty() && warning.back() == '\n') warning.pop_back();
}

int CloseAudio(frontend::AudioOutput& audio_output) {
  int failures = 0;
  try {
    audio_output.Close();
  } catch (const frontend::AudioError& error) {
    std::istringstream lines(error.what());
    for (std::string line; std::getline(lines, line);) {
      std::cerr << "vurnu: " << line << '\n';
      ++failures;
    }
  }
  return failures;
}

}  // namespace vurnu::app
