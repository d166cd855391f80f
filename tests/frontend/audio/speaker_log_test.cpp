// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/speaker_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "audio_options.h"
#include "frontend/audio/audio_output.h"
#include "machine/standard_streams.h"
#include "scripted_player.h"
#include "sound/sound.h"

namespace vurnu::frontend {
namespace {

using testing::ScriptedPlayer;

// A log file of this test process's own, so that runs side by side do not share one.
std::filesystem::path LogPath(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) /
         (name + "_" + std::to_string(::getpid()) + ".log");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(SpeakerLogTest, WritesOneLinePerChangeWithTheTickAndDivisorOrOff) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  machine.Pause(std::chrono::milliseconds(10));  // ticks before the music count too
  // A repeated divisor is a new note, so it gets its own line.
  ScriptedPlayer player(machine, {{2, 2711}, {86, 18}, {98, 2711}, {182, 2711}, {200, 0}});
  machine.InstallTickListener(&player);
  const auto path = LogPath("speaker");
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kNone, {}, path));
  audio->Start();
  const std::uint64_t t0 = machine.ticks();
  for (int tick = 0; tick < 250; ++tick) machine.AdvanceOneTick();
  audio->Close();

  auto line = [&](std::uint64_t tick, const char* what) {
    return std::to_string(t0 + tick) + " " + what + "\n";
  };
  EXPECT_EQ(ReadFile(path), line(2, "2711") + line(86, "18") + line(98, "2711") +
                                line(182, "2711") + line(200, "off"));
  std::filesystem::remove(path);
}

// The closing steps switch the speaker off from the game thread, and no tick may follow to
// carry that change: the log still ends with the speaker off, from the next tick on.
TEST(SpeakerLogTest, EndsWithTheSwitchOffEvenWhenNoTickFollowsIt) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  sound::Sound sound(machine);
  const auto path = LogPath("speaker_stopped");
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kNone, {}, path));
  audio->Start();
  sound.PlayMusic("MBO2A");
  for (int tick = 0; tick < 10; ++tick) machine.AdvanceOneTick();
  sound.StopPlayer();
  audio->Close();

  EXPECT_EQ(ReadFile(path), "1 2711\n11 off\n");
  std::filesystem::remove(path);
}

// An end the program cannot see (SIGKILL, a crash) must find the lines on disk: they are
// written out while the run goes, and at once whenever the game begins to wait for input.
TEST(SpeakerLogTest, IsWrittenAsTheRunGoes) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  std::vector<testing::SpeakerChange> changes;
  for (std::uint64_t tick = 1; tick <= 2000; ++tick) {
    changes.push_back({tick, static_cast<std::uint16_t>(1000 + tick % 2)});
  }
  ScriptedPlayer player(machine, changes);
  machine.InstallTickListener(&player);
  const auto path = LogPath("speaker_streamed");
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kNone, {}, path));
  audio->Start();

  // The lines so far are on disk as soon as the game begins to wait for input.
  for (int tick = 0; tick < 3; ++tick) machine.AdvanceOneTick();
  audio->console_observer()->OnInputWaitBegins();
  EXPECT_EQ(ReadFile(path), "1 1001\n2 1000\n3 1001\n");

  // Some 20 kilobytes of lines go out without a wait for input.
  for (int tick = 3; tick < 2000; ++tick) machine.AdvanceOneTick();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::filesystem::file_size(path) < 16'000 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const std::string on_disk = ReadFile(path);
  EXPECT_GE(on_disk.size(), 16'000u);
  audio->Close();
  const std::string whole = ReadFile(path);
  EXPECT_EQ(whole.substr(0, on_disk.size()), on_disk);
  EXPECT_TRUE(whole.ends_with("2000 1000\n"));
  std::filesystem::remove(path);
}

TEST(SpeakerLogTest, UnwritablePathFailsAtOpen) {
  EXPECT_THROW(SpeakerLog("/nonexistent-directory/speaker.log"), AudioError);
}

}  // namespace
}  // namespace vurnu::frontend
