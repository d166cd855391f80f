// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/audio_output.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "audio_options.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "scripted_player.h"
#include "support/case_name.h"

namespace vurnu::frontend {
namespace {

// Checks how an option's text becomes an audio kind and a file path, and what OpenAudio does with
// no usable device, on the virtual clock, or with an unwritable WAV path. The option cases are
// rows of one parameterised test. The OpenAudio tests each build their own machine, and those
// about devices collect the warnings in a string stream.
struct OptionCase {
  const char* value;
  bool accepted;
  AudioKind kind;
  const char* wav_path;
  // GoogleTest finds this by argument-dependent lookup and prints the option text in failures
  // instead of the struct's raw bytes.
  friend void PrintTo(const OptionCase& c, std::ostream* out) { *out << '"' << c.value << '"'; }
};

class ParseAudioOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ParseAudioOptionTest, ReadsTheKindAndFile) {
  const OptionCase& c = GetParam();
  AudioOptions options;
  ASSERT_EQ(ParseAudioOption(c.value, options), c.accepted) << c.value;
  // Rejected rows stop here, so their kind and path columns are never compared.
  if (!c.accepted) return;
  EXPECT_EQ(options.kind, c.kind);
  EXPECT_EQ(options.wav_path, std::filesystem::path(c.wav_path));
}

INSTANTIATE_TEST_SUITE_P(
    Values, ParseAudioOptionTest,
    ::testing::Values(OptionCase{"device", true, AudioKind::kDevice, ""},
                      OptionCase{"none", true, AudioKind::kNone, ""},
                      OptionCase{"wav:out.wav", true, AudioKind::kWav, "out.wav"},
                      OptionCase{"wav:dir/a b.wav", true, AudioKind::kWav, "dir/a b.wav"},
                      OptionCase{"wav:", false, AudioKind::kNone, ""},
                      OptionCase{"wav", false, AudioKind::kNone, ""},
                      OptionCase{"Device", false, AudioKind::kNone, ""},
                      OptionCase{"", false, AudioKind::kNone, ""}),
    [](const auto& case_info) {
      // GoogleTest needs unique suffixes of letters, digits and underscores, which "wav:" or an
      // empty value could not supply alone.
      return vurnu::testing::CaseName(case_info.index, case_info.param.value);
    });

TEST(OpenAudioTest, WithoutADeviceWarnsOnceAndLeavesTheClockToTheMachine) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kDevice), warnings);
  const std::string text = warnings.str();
  EXPECT_TRUE(text.starts_with("vurnu: no audio device, playing without sound (")) << text;
  EXPECT_TRUE(text.ends_with("); --audio=none plays silent without this warning\n")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  // The timer plays the sound unheard: a short tune runs to its end on the real clock.
  testing::ScriptedPlayer player(machine, {{1, 2711}, {20, 0}});
  machine.InstallTickListener(&player);
  audio->Start();
  machine.StartClock();
  EXPECT_EQ(machine.WaitForPlayer([] { return false; }), machine::WaitOutcome::kPlayerIdle);
  EXPECT_GE(machine.ticks(), 20u);
  machine.StopClock();
  audio->Close();
}

TEST(OpenAudioTest, VirtualRunOpensNoDeviceAndSaysNothing) {
  // SDL's disk driver would write a device's samples here.
  const auto device_file = std::filesystem::path(::testing::TempDir()) /
                           ("virtual_no_device_" + std::to_string(::getpid()) + ".raw");
  std::filesystem::remove(device_file);
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", device_file.c_str(), 1);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  testing::ScriptedPlayer player(machine, {{1, 2711}, {20, 0}});
  machine.InstallTickListener(&player);
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kDevice), warnings);
  audio->Start();
  EXPECT_EQ(machine.WaitForPlayer([] { return false; }), machine::WaitOutcome::kPlayerIdle);
  audio->Close();
  EXPECT_EQ(warnings.str(), "");
  EXPECT_FALSE(std::filesystem::exists(device_file));
}

TEST(OpenAudioTest, UnwritableWavFileFailsAtOpen) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  // The error must come from OpenAudio itself, before any Start or Close.
  EXPECT_THROW(OpenAudio(machine, testing::Options(AudioKind::kWav, "/nonexistent-dir/a.wav")),
               AudioError);
}

}  // namespace
}  // namespace vurnu::frontend
