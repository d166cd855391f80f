// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/audio_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "audio_options.h"
#include "machine/standard_streams.h"
#include "support/case_name.h"

namespace vurnu::frontend::audio {
namespace {

struct OptionCase {
  const char* value;
  bool accepted;
  AudioKind kind;
  const char* wav_path;
  friend void PrintTo(const OptionCase& c, std::ostream* out) { *out << '"' << c.value << '"'; }
};

class ParseAudioOptionTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(ParseAudioOptionTest, ReadsTheKindAndFile) {
  const OptionCase& c = GetParam();
  AudioOptions options;
  ASSERT_EQ(ParseAudioOption(c.value, options), c.accepted) << c.value;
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
      return vurnu::testing::CaseName(case_info.index, case_info.param.value);
    });

TEST(OpenAudioTest, WithoutADeviceWarnsOnceAndLeavesTheClockToTheMachine) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kDevice), warnings);
  EXPECT_FALSE(audio->has_device());
  const std::string text = warnings.str();
  EXPECT_TRUE(text.starts_with("vurnu: no audio device, playing without sound (")) << text;
  EXPECT_TRUE(text.ends_with("); --audio=none plays silent without this warning\n")) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
  audio->Start();
  audio->Close();
}

TEST(OpenAudioTest, VirtualRunOpensNoDeviceAndSaysNothing) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kDevice), warnings);
  EXPECT_FALSE(audio->has_device());
  EXPECT_EQ(warnings.str(), "");
}

TEST(OpenAudioTest, UnwritableWavFileFailsAtOpen) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  EXPECT_THROW(OpenAudio(machine, testing::Options(AudioKind::kWav, "/nonexistent-dir/a.wav")),
               AudioError);
}

}  // namespace
}  // namespace vurnu::frontend::audio
