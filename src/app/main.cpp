// vurnu: parses the command line, builds the machine and the chosen front-end, runs the game.
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/options.h"
#include "app/posix_streams.h"
#include "app/signal_watcher.h"
#include "app/snapshot_writer.h"
#include "app/transcript_writer.h"
#include "console/startup_failure.h"
#include "frontend/audio/audio_output.h"
#include "frontend/headless/headless_frontend.h"
#include "frontend/terminal/terminal_frontend.h"
#ifdef VURNU_HAVE_WINDOW
#include "frontend/window/window_frontend.h"
#endif
#include "game/program.h"
#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace {

using vurnu::app::ClockChoice;
using vurnu::app::Options;
using vurnu::app::VideoChoice;

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream contents;
  contents << file.rdbuf();
  return contents.str();
}

}  // namespace

int main(int argc, char** argv) {
  const vurnu::app::ParseResult parsed = vurnu::app::ParseOptions(argc, argv);
  if (!parsed.options) return parsed.exit_code;
  const Options& options = *parsed.options;

  vurnu::app::SignalWatcher signals;  // before any thread starts, so all of them inherit the mask
  vurnu::app::PosixStreams streams;

  VideoChoice video = options.video;
#ifdef VURNU_HAVE_WINDOW
  if (video == VideoChoice::kDefault && vurnu::frontend::WindowDisplayAvailable()) {
    video = VideoChoice::kWindow;
  }
  const bool have_window = true;
#else
  const bool have_window = false;
#endif
  if (video == VideoChoice::kDefault) {
    video = ::isatty(STDOUT_FILENO) ? VideoChoice::kTerminal : VideoChoice::kNone;
  }
  if (video == VideoChoice::kWindow && !have_window) {
    return vurnu::console::StartupFailure(streams, "R6101", "this build has no such front-end");
  }
  const bool virtual_clock =
      options.clock == ClockChoice::kVirtual ||
      (options.clock == ClockChoice::kDefault && video == VideoChoice::kNone);
  vurnu::machine::Machine machine(
      virtual_clock ? vurnu::machine::ClockKind::kVirtual : vurnu::machine::ClockKind::kReal,
      streams);

  if (options.keys_file) {
    const auto text = ReadWholeFile(*options.keys_file);
    if (!text) {
      std::cerr << "vurnu: cannot read the key script " << *options.keys_file << '\n';
      return 2;
    }
    try {
      machine.SetKeyScript(vurnu::machine::KeyScript::Parse(*text));
    } catch (const vurnu::machine::KeyScriptError& error) {
      std::cerr << "vurnu: " << options.keys_file->string() << ": " << error.what() << '\n';
      return 2;
    }
  }

  std::unique_ptr<vurnu::app::TranscriptWriter> transcript;
  if (options.transcript_file) {
    std::ofstream file(*options.transcript_file, std::ios::binary | std::ios::trunc);
    if (!file)
      return vurnu::console::StartupFailure(streams, "R6102", "cannot write the transcript file");
    transcript = std::make_unique<vurnu::app::TranscriptWriter>(std::move(file));
    machine.AddObserver(transcript.get());
  }
  std::unique_ptr<vurnu::app::SnapshotWriter> snapshots;
  if (options.snapshot_dir) {
    const std::string problem = vurnu::app::SnapshotWriter::Prepare(*options.snapshot_dir);
    if (!problem.empty()) return vurnu::console::StartupFailure(streams, "R6103", problem);
    snapshots = std::make_unique<vurnu::app::SnapshotWriter>(machine, *options.snapshot_dir);
    machine.AddObserver(snapshots.get());
  }

  std::unique_ptr<vurnu::frontend::Frontend> frontend;
#ifdef VURNU_HAVE_WINDOW
  if (video == VideoChoice::kWindow) {
    std::string reason;
    frontend =
        vurnu::frontend::OpenWindowFrontend(machine, {options.scale, options.fullscreen}, reason);
    if (!frontend && options.video == VideoChoice::kWindow) {
      return vurnu::console::StartupFailure(streams, "R6104", reason);
    }
    if (!frontend) std::cerr << "vurnu: " << reason << "; playing without a screen\n";
  }
#endif
  if (!frontend && video == VideoChoice::kTerminal) {
    std::string reason;
    frontend = vurnu::frontend::OpenTerminalFrontend(machine, reason);
    if (!frontend && options.video == VideoChoice::kTerminal) {
      return vurnu::console::StartupFailure(streams, "R6105", reason);
    }
  }
  if (!frontend) frontend = std::make_unique<vurnu::frontend::HeadlessFrontend>();

  vurnu::sound::Sound sound(machine);
  const auto files = vurnu::picture::DataFiles::ForCommandLine(options.data_dir);

  namespace audio = vurnu::frontend::audio;
  audio::AudioOptions audio_options;
  audio::ParseAudioOption(options.audio, audio_options);  // the option parser checked it
  audio_options.speaker_filter = options.speaker_filter;
  audio_options.speaker_log_path = options.speaker_log_file;
  std::unique_ptr<audio::AudioOutput> audio_output;
  try {
    audio_output = audio::OpenAudio(machine, audio_options);
  } catch (const audio::AudioError& error) {
    return vurnu::console::StartupFailure(streams, "R6106", error.what());
  }

  signals.Watch(machine);
  audio_output->Start();
  machine.StartClock();
  const int exit_code =
      frontend->Run(machine, [&] { return vurnu::game::RunProgram(machine, sound, files); });
  machine.StopClock();
  try {
    audio_output->Close();
  } catch (const audio::AudioError& error) {
    std::cerr << "vurnu: " << error.what() << '\n';
  }
  return exit_code;
}
