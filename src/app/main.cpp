// SPDX-License-Identifier: GPL-2.0-or-later
// vurnu: parses the command line, builds the machine and the chosen front-end, runs the game.
#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/frontend_choice.h"
#include "app/key_recorder.h"
#include "app/key_script.h"
#include "app/key_script_input.h"
#include "app/native_host_files.h"
#include "app/options.h"
#include "app/run_audio.h"
#include "app/settings_file.h"
#ifdef _WIN32
#include "app/console_control_watcher.h"
#include "app/windows_process.h"
#include "app/windows_streams.h"
#else
#include "app/posix_streams.h"
#include "app/signal_watcher.h"
#endif
#include "app/snapshot_writer.h"
#include "app/startup_error.h"
#include "app/stop_cause.h"
#include "app/stop_report_echo.h"
#include "app/transcript_writer.h"
#include "console/startup_failure.h"
#include "frontend/audio/audio_output.h"
#include "frontend/output/stream_file.h"
#include "game/program.h"
#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace {

using vurnu::app::ChooseVideo;
using vurnu::app::ClockChoice;
using vurnu::app::CloseAudio;
using vurnu::app::OpenAudioDevice;
using vurnu::app::OpenAudioOutput;
using vurnu::app::OpenFrontend;
using vurnu::app::Options;
using vurnu::app::StartupError;
using vurnu::app::VideoChoice;
#ifdef _WIN32
using HostStreams = vurnu::app::WindowsStreams;
using StopWatcher = vurnu::app::ConsoleControlWatcher;
#else
using HostStreams = vurnu::app::PosixStreams;
using StopWatcher = vurnu::app::SignalWatcher;
#endif

// A run whose game ended by its own rules but left a file it was asked to write unwritten
// (a full disk, a transcript's reader gone) ends with this, after its closing steps. The
// game's own codes are 0, 2 for a bad option or key script and 255 for a failed start.
constexpr int kOutputFailedExitCode = 3;

// Two descriptors that write to the same file, pipe or terminal.
#ifdef _WIN32
bool SameFile(int first_fd, int second_fd) {
  return vurnu::app::SameHostFile(first_fd, second_fd);
}
#else
bool SameFile(int first_fd, int second_fd) {
  struct stat first {};
  struct stat second {};
  if (::fstat(first_fd, &first) != 0 || ::fstat(second_fd, &second) != 0) return false;
  if (S_ISCHR(first.st_mode) && S_ISCHR(second.st_mode)) return first.st_rdev == second.st_rdev;
  return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}
#endif

// Nothing (after saying why) when the key script cannot be read or has a fault.
std::optional<vurnu::app::KeyScript> LoadKeyScript(const std::filesystem::path& path) {
  try {
    return vurnu::app::KeyScript::Read(path);
  } catch (const vurnu::app::KeyScriptError& error) {
    std::cerr << "vurnu: " << error.what() << '\n';
    return std::nullopt;
  }
}

// The time a key recorder measures its waits in: the player ticks in a virtual run (so that a
// replay recorded again keeps its waits), else the steady clock.
vurnu::app::RunClock RunClockOf(const vurnu::machine::Machine& machine) {
  if (machine.clock_kind() == vurnu::machine::ClockKind::kVirtual) {
    return [&machine] {
      return static_cast<std::uint64_t>(std::llround(static_cast<double>(machine.ticks()) *
                                                     vurnu::machine::kPlayerTickSeconds * 1000.0));
    };
  }
  return [start = std::chrono::steady_clock::now()] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - start)
                                          .count());
  };
}

// Everything a run has besides the machine, in the order it must be set up and taken down.
int Play(const Options& options, StopWatcher& signals, HostStreams& streams) {
  VideoChoice video = ChooseVideo(options.video);
  const bool virtual_clock =
      options.clock == ClockChoice::kVirtual ||
      (options.clock == ClockChoice::kDefault && video == VideoChoice::kNone);
  vurnu::machine::Machine machine(
      virtual_clock ? vurnu::machine::ClockKind::kVirtual : vurnu::machine::ClockKind::kReal,
      streams);
  // With a key script, the script is the keyboard.
  std::optional<vurnu::app::KeyScriptInput> key_script;
  if (options.keys_file) {
    std::optional<vurnu::app::KeyScript> script = LoadKeyScript(*options.keys_file);
    if (!script) return 2;
    key_script.emplace(*std::move(script));
    machine.SetKeySource(&*key_script);
  }
  // Opened as the transcript is (below): before signals are watched, its writes able to wait
  // where an end request reaches them.
  std::unique_ptr<vurnu::frontend::StreamFile> recorded_keys_file;
  std::unique_ptr<vurnu::app::KeyRecorder> key_recorder;
  if (options.record_keys_file) {
    std::string reason;
    recorded_keys_file =
        vurnu::frontend::StreamFile::Open(*options.record_keys_file, streams.wake_fd(), reason);
    if (!recorded_keys_file) {
      throw StartupError{"R6107", "--record-keys=" + options.record_keys_file->string() +
                                      ": cannot write the recorded keys: " + reason};
    }
    key_recorder = std::make_unique<vurnu::app::KeyRecorder>(
        [file = recorded_keys_file.get()](std::string_view text) { return file->Write(text); },
        RunClockOf(machine));
    machine.SetKeyObserver(key_recorder.get());
  }

  // What the console prints, reads and reports, for the transcript, the snapshots and the echo.
  vurnu::console::ConsoleEvents console_events;
  // Opened before signals are watched: a FIFO with no reader holds the open, and a signal then
  // ends the process as it would any other. Its writes wait where an end request reaches them.
  std::unique_ptr<vurnu::frontend::StreamFile> transcript_file;
  std::unique_ptr<vurnu::app::TranscriptWriter> transcript;
  if (options.transcript_file) {
    std::string reason;
    transcript_file =
        vurnu::frontend::StreamFile::Open(*options.transcript_file, streams.wake_fd(), reason);
    if (!transcript_file) {
      throw StartupError{"R6102", "--transcript=" + options.transcript_file->string() +
                                      ": cannot write the transcript: " + reason};
    }
    transcript = std::make_unique<vurnu::app::TranscriptWriter>(
        [file = transcript_file.get()](std::string_view utf8) { return file->Write(utf8); });
    console_events.Add(transcript.get());
  }
  std::unique_ptr<vurnu::app::SnapshotWriter> snapshots;
  if (options.snapshot_dir) {
    const std::string problem = vurnu::app::SnapshotWriter::Prepare(*options.snapshot_dir);
    if (!problem.empty()) {
      throw StartupError{"R6103",
                         "--snapshot-dir=" + options.snapshot_dir->string() + ": " + problem};
    }
    snapshots =
        std::make_unique<vurnu::app::SnapshotWriter>(machine.screen(), *options.snapshot_dir);
    console_events.Add(snapshots.get());
  }

  // The player must outlive the clock and the audio device that tick it. The sound's files are
  // open before the window is made, so that a display lost meanwhile can still finish them; the
  // device once the window shows, for finding one can take longer than the window.
  vurnu::sound::Sound sound(machine);
  std::string audio_warning;
  // The device's volume, which the window's and the terminal's keys change.
  vurnu::frontend::Volume volume(options.volume_percent);
  const auto audio_output =
      OpenAudioOutput(options, machine, audio_warning, streams.wake_fd(), volume);
  const auto frontend = OpenFrontend(video, options, machine, [&] {
    CloseAudio(*audio_output);
    if (transcript) transcript->Finish();
  });
  if (vurnu::console::ConsoleObserver* observer = frontend->console_observer()) {
    console_events.Add(observer);
  }
  console_events.Add(audio_output->console_observer());
  OpenAudioDevice(*audio_output, audio_warning);
  if (!audio_warning.empty()) frontend->ShowWarning(audio_warning);
  frontend->SetVolume(&volume);

  // Said at the stop, while the screen stays as the stop left it; but a terminal front-end's
  // screen is the terminal itself, and a line on standard error written to that same terminal
  // would land among the screen's rows: there it waits until the screen is given back.
  vurnu::console::ProgramStop stop{};
#ifdef _WIN32
  // The zip keeps the data files beside the program.
  const auto files = vurnu::picture::DataFiles::ForCommandLine(options.data_dir,
                                                               vurnu::app::ExecutableDirectory());
#else
  const auto files = vurnu::picture::DataFiles::ForCommandLine(options.data_dir);
#endif
  vurnu::app::NativeHostFiles host_files(streams.wake_fd());
  const bool stderr_on_the_screen = video == VideoChoice::kTerminal && ::isatty(STDERR_FILENO) &&
                                    SameFile(STDOUT_FILENO, STDERR_FILENO);
  // A report that went to standard output is there already.
  vurnu::app::StopReportEcho echo(
      std::cerr,
      stderr_on_the_screen ? vurnu::app::EchoTime::kAfterTheScreen
                           : vurnu::app::EchoTime::kAtTheStop,
      !streams.output_redirected(),
      [&] { return vurnu::app::StopCause(stop, files, options.data_dir.has_value()); });
  console_events.Add(&echo);

  // Taken down in this order on every way out, an unexpected exception included: no signal
  // reaches the machine, then no tick reaches the player or the sinks, once they are gone.
  int output_failures = 0;
  struct RunningParts {
    StopWatcher& signals;
    vurnu::machine::Machine& machine;
    vurnu::frontend::AudioOutput& audio_output;
    int& output_failures;
    ~RunningParts() {
      signals.Stop();
      machine.StopClock();
      output_failures += CloseAudio(audio_output);
    }
  };
  int exit_code = 0;
  {
    RunningParts running{signals, machine, *audio_output, output_failures};
    signals.Watch(machine);
    audio_output->Start();
    machine.StartClock();
    exit_code = frontend->Run(machine, [&] {
      return vurnu::game::RunProgram(machine, sound, host_files, files, options.language,
                                     console_events, &stop);
    });
    echo.Print();
    // Said once the run is over, as for the speaker log: a line on the game's screen would be
    // lost.
    if (key_recorder) {
      std::string problem = key_recorder->Finish();
      if (problem.empty()) problem = recorded_keys_file->Close();
      const std::string path = options.record_keys_file->string();
      if (!problem.empty()) {
        std::cerr << "vurnu: cannot write the recorded keys " << path << ": " << problem << '\n';
        ++output_failures;
      } else if (recorded_keys_file->cut_short()) {
        std::cerr << "vurnu: the recorded keys " << path
                  << " end early: the run ended while their reader was not reading\n";
      }
    }
    if (transcript) {
      std::string problem = transcript->Finish();
      if (problem.empty()) problem = transcript_file->Close();
      const std::string path = options.transcript_file->string();
      if (!problem.empty()) {
        std::cerr << "vurnu: cannot write the transcript " << path << ": " << problem << '\n';
        ++output_failures;
      } else if (transcript_file->cut_short()) {
        std::cerr << "vurnu: the transcript " << path
                  << " ends early: the run ended while its reader was not reading\n";
      }
    }
    if (snapshots) output_failures += snapshots->failures();
  }
  const int process_exit_code =
      exit_code == 0 && output_failures > 0 ? kOutputFailedExitCode : exit_code;
  frontend->EndsWith(process_exit_code);
  return process_exit_code;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  vurnu::app::Utf8CommandLine command_line;
  argc = command_line.argc();
  argv = command_line.argv();
  vurnu::app::UseUtf8Console();
  StopWatcher signals;
#else
  vurnu::app::OpenClosedStandardDescriptors();
  // Before any thread starts, so all of them inherit the mask; before the help text, so that a
  // reader that has gone away cannot end the program with SIGPIPE.
  vurnu::app::SignalWatcher signals;
#endif
  const vurnu::app::ParseResult parsed =
      vurnu::app::ParseOptions(argc, argv, vurnu::app::DefaultSettingsFile());
  if (!parsed.options) return parsed.exit_code;

  // With a key script, the script is the keyboard: standard input is not read, whatever it is
  // (a job runner's pipe left open would otherwise replace every scripted key).
  HostStreams streams(parsed.options->keys_file ? vurnu::app::StandardInputUse::kUnread
                                                : vurnu::app::StandardInputUse::kKeyboard);
  try {
    return Play(*parsed.options, signals, streams);
  } catch (const StartupError& failure) {
    // Standard output holds the report in the original's form; standard error, where a user
    // looks for a program's complaints, says it too (unless it is the same file).
    if (!SameFile(STDOUT_FILENO, STDERR_FILENO)) {
      std::cerr << "vurnu: run-time error " << failure.code << ": " << failure.text << std::endl;
    }
    return vurnu::console::StartupFailure(streams, failure.code, failure.text);
  } catch (const std::exception& error) {
    // A fault of the program itself; everything was taken down in order on the way here.
    std::cerr << "vurnu: internal error: " << error.what() << '\n';
    return 255;
  }
}
