// SPDX-License-Identifier: GPL-2.0-or-later
#include "scripted_run.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/key_script_input.h"
#include "app/native_host_files.h"
#include "app/transcript_writer.h"
#include "console/console_events.h"
#include "frontend/audio/audio_output.h"
#include "game/program.h"
#include "machine/cp437.h"
#include "machine/machine.h"
#include "machine/pc_keyboard.h"
#include "picture/data_files.h"
#include "sound/sound.h"
#include "support/fake_streams.h"
#include "support/screen_cells.h"
#include "support/shadow_check.h"

namespace vurnu::testing {
namespace {

std::string DescribeVisible(const machine::VideoState& video) {
  if (video.mode() != machine::DisplayMode::kMode13) return DescribeScreen(video);
  // The picture mode: a digest of what is visible instead of 25 rows of pixel noise.
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  const auto visible_bytes = static_cast<std::size_t>(video.geometry().width_px) *
                             static_cast<std::size_t>(video.geometry().height_px);
  for (std::size_t i = 0; i < visible_bytes; ++i) {
    const machine::Rgb6 c = video.dac()[video.segment_a000()[i]];
    mix(c.red);
    mix(c.green);
    mix(c.blue);
  }
  bool all_black = true;
  for (const machine::Rgb6& c : video.dac()) all_black = all_black && c == machine::Rgb6{0, 0, 0};
  char line[96];
  std::snprintf(line, sizeof line, "mode 13 picture, visible colours digest %016llx%s\n",
                static_cast<unsigned long long>(hash), all_black ? " (all colours black)" : "");
  return line;
}

// Each callback appends to its own field of the result, and the last mode and speaker state are
// kept so that repeats are not logged.
class Recorder : public console::ConsoleObserver,
                 public machine::ScreenObserver,
                 public machine::TickSink {
 public:
  Recorder(machine::Machine& machine, ScriptedRunResult& result)
      : machine_(machine), result_(result) {}

  void OnInputWaitBegins() override {
    // The tick stands alone on the first line, so a test can cut it off where runs differ only in
    // timing.
    result_.screens.push_back("at player tick " + std::to_string(machine_.ticks()) + "\n" +
                              DescribeVisible(machine_.screen().video()));
  }
  void OnScreenChanged() override {
    const auto mode = machine_.screen().video().mode();
    if (mode == last_mode_) return;
    last_mode_ = mode;
    result_.mode_changes +=
        "tick " + std::to_string(machine_.ticks()) + ": " +
        (mode == machine::DisplayMode::kText ? std::string("text mode")
                                             : "mode " + std::to_string(static_cast<int>(mode))) +
        "\n";
  }
  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override {
    // A held note gives one line: divisor 500 on ticks 3 and 4, then silence on tick 5, logs "3
    // 500" and "5 off".
    if (speaker == last_speaker_) return;
    last_speaker_ = speaker;
    result_.speaker_log +=
        std::to_string(tick) + ' ' +
        (speaker.divisor == 0 ? std::string("off") : std::to_string(speaker.divisor)) + '\n';
  }
  // Call it once the clock has stopped, so that no tick follows. It adds nothing if the speaker's
  // state is already logged.
  void Finish() {
    // The closing steps switch the speaker off after the last tick; log that too.
    OnTickDone(machine_.ticks() + 1, machine_.speaker().state());
  }

 private:
  machine::Machine& machine_;
  ScriptedRunResult& result_;
  machine::SpeakerState last_speaker_{0, 0};
  machine::DisplayMode last_mode_ = machine::DisplayMode::kText;
};

}  // namespace

ScriptedRunResult RunScripted(const ScriptedRunSpec& spec) {
  ScriptedRunResult result;
  FakeStreams streams =
      spec.stdin_bytes ? FakeStreams::WithInput(*spec.stdin_bytes) : FakeStreams();
  streams.set_output_redirected(spec.output_redirected);
  machine::Machine machine(spec.clock, streams);
  app::KeyScriptInput key_script(app::KeyScript::Parse(spec.keys));
  machine.SetKeySource(&key_script);
  for (char character : machine::Utf8ToCp437(spec.keys_before_start)) {
    machine.PushKey(machine::CharacterKey(static_cast<std::uint8_t>(character)));
  }
  Recorder recorder(machine, result);
  console::ConsoleEvents console_events;
  console_events.Add(&recorder);
  machine.screen().AddObserver(&recorder);
  // The screen's text cells must say what its pixels show, after every change of the run.
  ShadowCheck shadow_check(machine.screen());
  machine.screen().AddObserver(&shadow_check);
  machine.AddTickSink(&recorder);
  // The transcript exactly as --transcript writes it.
  std::ostringstream transcript;
  auto transcript_writer = std::make_unique<app::TranscriptWriter>(transcript);
  console_events.Add(transcript_writer.get());
  sound::Sound sound(machine);
  const picture::DataFiles files({spec.data_dir});
  app::NativeHostFiles host_files;
  std::unique_ptr<frontend::AudioOutput> audio;
  if (!spec.audio_driver.empty()) {
#ifdef _WIN32
    ::_putenv_s("SDL_AUDIODRIVER", spec.audio_driver.c_str());
#else
    ::setenv("SDL_AUDIODRIVER", spec.audio_driver.c_str(), 1);
#endif
    frontend::AudioOptions options;
    options.kind = frontend::AudioKind::kDevice;
    std::ostringstream warnings;
    audio = frontend::OpenAudio(machine, options, warnings);
    EXPECT_EQ(warnings.str(), "") << "the device did not open";
    audio->Start();
  }
  {
    // The timer thread and the audio device tick the player and the recorder: they stop before
    // either goes, also when the run throws.
    struct RunningClock {
      machine::Machine& machine;
      frontend::AudioOutput* audio;
      RunningClock(machine::Machine& m, frontend::AudioOutput* a) : machine(m), audio(a) {
        machine.StartClock();
      }
      ~RunningClock() {
        machine.StopClock();
        if (audio != nullptr) audio->Close();
      }
    } clock(machine, audio.get());
    result.exit_code =
        game::RunProgram(machine, sound, host_files, files, spec.language, console_events);
  }
  recorder.Finish();
  transcript_writer.reset();  // the run is over; ending it ends the text with a whole line
  result.transcript = transcript.str();
  result.final_screen = DescribeVisible(machine.screen().video());
  result.standard_output = streams.output();
  return result;
}

// The headings and their order are the golden format: changing either means writing the golden
// files again.
std::string ScriptedRunResult::Describe() const {
  std::ostringstream out;
  out << "exit code " << exit_code << "\n";
  for (std::size_t i = 0; i < screens.size(); ++i) {
    out << "=== wait " << i + 1 << "\n" << screens[i];
  }
  out << "=== after the closing steps\n" << final_screen;
  out << "=== display modes\n" << mode_changes;
  out << "=== transcript\n" << transcript;
  out << "=== standard output\n" << standard_output << (standard_output.empty() ? "" : "\n");
  out << "=== speaker\n" << speaker_log;
  return out.str();
}

void ExpectMatchesGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path path = std::filesystem::path(VURNU_TEST_GOLDEN_DIR) / (name + ".txt");
  const char* update = std::getenv("VURNU_UPDATE_GOLDENS");
  // Only the exact value 1 rewrites the file, and then nothing is compared.
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream(path, std::ios::binary) << actual;
    return;
  }
  // Binary here and in the write above, so that carriage returns are compared as they are.
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path << " is missing; run with VURNU_UPDATE_GOLDENS=1 to write it";
  std::ostringstream expected;
  expected << file.rdbuf();
  EXPECT_EQ(actual, expected.str()) << "differs from " << path;
}

}  // namespace vurnu::testing
