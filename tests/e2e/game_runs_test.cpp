// SPDX-License-Identifier: GPL-2.0-or-later
// Whole runs of the game, headless on the virtual clock, compared with golden files (the screen
// at every wait, the transcript, standard output and the speaker's changes).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "scripted_run.h"

namespace vurnu::testing {
namespace {

// Enter at the title picture, Esc at the title screen: one script line each.
constexpr const char* kToTheHouse = "\\r\n\\e\n";

struct GoldenCase {
  const char* name;
  const char* keys;
  game::Language language = game::Language::kFinnish;
  friend void PrintTo(const GoldenCase& c, std::ostream* out) { *out << c.name; }
};

class GoldenRun : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenRun, MatchesItsGoldenFile) {
  const GoldenCase& c = GetParam();
  const ScriptedRunResult result = RunScripted({.keys = c.keys, .language = c.language});
  EXPECT_EQ(result.exit_code, 0);
  ExpectMatchesGolden(c.name, result.Describe());
}

const GoldenCase kGoldenCases[] = {
    // The picture, then the title screen; the script ends there.
    {"title_screen", "\\r\n"},
    // Only Esc leaves the title; Enter, Q and other keys before it are dropped.
    {"title_drops_other_keys", "\\e\\r\n\\rQT\\e\nQ\n"},
    // The shortest walk to the corpse room, one key at a time.
    {"walk_to_corpse_room", "\\r\n\\e\nT\nL\nI\nP\nL\n"},
    // Two T typed at once: the hanged man's room and the teleport hall again, both in full.
    {"teleport_typed_ahead", "\\r\n\\e\nTT\n"},
    // A lower-case t, an arrow key, Enter, Esc and a digit do nothing in the teleport hall.
    {"teleport_hall_drops_keys", "\\r\n\\e\nt\n{Up}\n\\r\\e5{F1}\n"},
    // Long enough for the transcript to scroll, then Q: the credits on a cleared screen; Enter
    // there is dropped, Esc goes on; Esc at the final screen is dropped, Enter ends the run.
    {"long_walk_then_quit", "\\r\n\\e\nT\nL\nE\nP\nI\nI\nP\nI\nI\nL\nQ\n\\r\n\\e\n\\e\n\\r\n"},
    // The dead end and the kitchen, each left by its one exit, then Q from the painting hall.
    {"dead_end_and_kitchen", "\\r\n\\e\nT\nE\nE\nP\nP\nL\nI\nP\nI\nI\nQ\n"},
    // The secret passage east from the skull room to the monster and the note with the code.
    {"secret_passage_to_the_note", "\\r\n\\e\nT\nE\nI\nP\n"},
    // The whole game won: the code at the lock, the victory tunes, the credits and the end.
    {"winning_game", "\\r\n\\e\nT\nL\nI\nP\nL\nE\nQX62N48D\\r\n\\e\n\\e\n\\r\n"},
    // E and the code typed ahead in the corpse room: the victory needs no further keys.
    {"code_typed_ahead", "\\r\n\\e\nT\nL\nI\nP\nL\nEQX62N48D\\r\n\\e\n\\e\n\\r\n"},
    // Wrong codes print the room again each time; the right one, in spaces, then wins.
    {"wrong_codes",
     "\\r\n\\e\nT\nL\nI\nP\nL\nE\nqx62n48d\\r\nQX62N48\\r\nQX62N48DD\\r\n\\r\nQ\\r\n"
     "  QX62N48D  \\r\n\\e\n\\e\n\\r\n"},
    // The code in quotes is taken; a comma after it asks again without the room text.
    {"quoted_code_and_redo", "\\r\n\\e\nT\nL\nI\nP\nL\nE\nQX62N48D,\\r\n\"QX62N48D\"\\r\n\\e\n"},
    // T at the lock leads back to the corpse room, as the room's last line promises.
    {"t_at_the_lock", "\\r\n\\e\nT\nL\nI\nP\nL\nE\nT\\r\nI\n"},
    // Ctrl-Break while typing the code: *Break* after the typed text, then the prompt and a key.
    {"break_at_the_lock", "\\r\n\\e\nT\nL\nI\nP\nL\nE\nQX6{Ctrl-Break}\n{F1}\n"},
    // The code from the note room used at the lock.
    {"note_code_opens_the_lock",
     "\\r\n\\e\nT\nE\nI\nP\nE\nL\nP\nL\nI\nP\nL\nE\nQX62N48D\\r\n\\e\n\\e\n\\r\n"},
    // The whole game in English, through every room (the dead end, the note, the rat store and
    // the kitchen on the way), one wrong code, then the victory, the credits and the end.
    {"winning_game_in_english",
     "\\r\n\\e\nT\nE\nE\nP\nI\nP\nE\nL\nP\nL\nE\nP\nI\nP\nI\nI\nL\nE\n"
     "qx62n48d\\r\nQX62N48D\\r\n\\e\n\\e\n\\r\n",
     game::Language::kEnglish},
};

INSTANTIATE_TEST_SUITE_P(Game, GoldenRun, ::testing::ValuesIn(kGoldenCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(GameRuns, TheWinningGameOnTheRealClockReadsAsOnTheVirtualOne) {
  // The timer thread owns the tick and the tunes play in real time, seconds of them; what the
  // game prints and reads does not depend on when the ticks come.
  const char* keys = "\\r\n\\e\nT\nL\nI\nP\nL\nE\nQX62N48D\\r\n\\e\n\\e\n\\r\n";
  const ScriptedRunResult real = RunScripted({.keys = keys, .clock = machine::ClockKind::kReal});
  const ScriptedRunResult virtual_run = RunScripted({.keys = keys});
  EXPECT_EQ(real.exit_code, 0);
  EXPECT_EQ(real.transcript, virtual_run.transcript);
  EXPECT_NE(real.transcript.find("PÄÄSIT PELIN LÄPI!!!"), std::string::npos);
  // Each screen without its first line, the player tick the wait began at.
  const auto without_ticks = [](const std::vector<std::string>& screens) {
    std::vector<std::string> shown;
    for (const std::string& screen : screens) shown.push_back(screen.substr(screen.find('\n')));
    return shown;
  };
  EXPECT_EQ(without_ticks(real.screens), without_ticks(virtual_run.screens));
  EXPECT_EQ(real.final_screen, virtual_run.final_screen);
  EXPECT_EQ(real.standard_output, virtual_run.standard_output);
  // The music was played: the speaker sounded and is off at the end.
  EXPECT_FALSE(real.speaker_log.empty());
  EXPECT_TRUE(real.speaker_log.ends_with(" off\n"));
}

// What the speaker sounded and for how many ticks, a line each, from a speaker log, with the
// silences between the sounds left out: the part of the log that does not depend on when the
// player pressed the keys.
std::string SoundsOf(const std::string& speaker_log) {
  std::vector<std::pair<std::uint64_t, std::string>> changes;
  std::istringstream lines(speaker_log);
  std::uint64_t tick = 0;
  std::string divisor;
  while (lines >> tick >> divisor) changes.emplace_back(tick, divisor);
  std::string sounds;
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const auto& [at, what] = changes[i];
    if (what == "off") {
      sounds += "off\n";
    } else if (i + 1 < changes.size()) {
      sounds += what + " for " + std::to_string(changes[i + 1].first - at) + "\n";
    } else {
      sounds += what + " to the end\n";
    }
  }
  return sounds;
}

TEST(GameRuns, WithAnAudioDeviceTheWinningGameSoundsAsOnTheVirtualClock) {
  // The device's callback owns the clock while sound plays. The waits at the title and after
  // the victory let it close after the tunes (a second of silence), so the victory tunes and
  // the tone open it again; the one before the last Enter lets the tone sound to its end.
  const char* keys =
      "\\r\n{wait 2500}\\e\nT\nL\nI\nP\nL\nE\nQX62N48D\\r\n{wait 2500}\\e\n\\e\n{wait 500}\\r\n";
  const ScriptedRunResult device_run =
      RunScripted({.keys = keys, .clock = machine::ClockKind::kReal, .audio_driver = "dummy"});
  const ScriptedRunResult virtual_run = RunScripted({.keys = keys});
  EXPECT_EQ(device_run.exit_code, 0);
  EXPECT_EQ(device_run.transcript, virtual_run.transcript);
  EXPECT_NE(device_run.transcript.find("PÄÄSIT PELIN LÄPI!!!"), std::string::npos);
  // Every tune and the tone, each note with its exact ticks, and the speaker off at the end.
  EXPECT_EQ(SoundsOf(device_run.speaker_log), SoundsOf(virtual_run.speaker_log));
  EXPECT_TRUE(device_run.speaker_log.ends_with(" off\n"));
}

TEST(GameRuns, EnterTypedDuringTheTuneEndsThePictureWaitAtOnce) {
  const ScriptedRunResult result = RunScripted({.keys = "", .keys_before_start = "\r"});
  ASSERT_GE(result.screens.size(), 2u);
  EXPECT_NE(result.screens[0].find("mode 13 picture"), std::string::npos);
  EXPECT_NE(result.screens[1].find("Vurnujen talo"), std::string::npos);  // the title follows
  // The picture wait began while the tune's last notes still sounded.
  EXPECT_EQ(result.screens[0].rfind("at player tick 1555\n", 0), 0u);
  EXPECT_TRUE(result.speaker_log.ends_with("1856 off\n"));
}

TEST(GameRuns, OnlyEnterLeavesThePicture) {
  const ScriptedRunResult result = RunScripted({.keys = "\\eQ \t{F1}\n\\r\n"});
  // Esc, Q, a space, Tab and F1 are dropped at the picture; Enter leads to the title.
  ASSERT_EQ(result.screens.size(), 2u);
  EXPECT_NE(result.screens[0].find("mode 13 picture"), std::string::npos);
  EXPECT_NE(result.screens[1].find("Vurnujen talo"), std::string::npos);
}

TEST(GameRuns, QLeavesFromEveryRoom) {
  // Key paths from the teleport hall to each room.
  const char* paths[] = {"",     "T",     "TEE",   "TL",  "TE",  "TLI",
                         "TLIP", "TLIPI", "TLIPL", "TLE", "TEI", "TEIP"};
  for (const char* path : paths) {
    std::string keys = kToTheHouse;
    for (const char* key = path; *key != '\0'; ++key) keys += std::string(1, *key) + "\n";
    keys += "Q\n\\e\n\\r\n";
    const ScriptedRunResult result = RunScripted({.keys = keys});
    EXPECT_EQ(result.exit_code, 0) << path;
    const std::string credits =
        "Levitä tätä peliä kaikille kavereillesi ja internettiin BBS:n yms\n"
        "Nauti pelaamisesta!!\n---=PAINA ESC JATKAAKSESI!=---\n";
    EXPECT_NE(result.transcript.find(credits), std::string::npos) << path;
    EXPECT_TRUE(result.transcript.ends_with("Paina enteriä jatkaaksesi!\n")) << path;
  }
}

TEST(GameRuns, RedirectedInputWalksAndItsEndEndsTheRun) {
  const ScriptedRunResult result = RunScripted({.keys = "", .stdin_bytes = "\r\x1bTLIPL"});
  EXPECT_EQ(result.exit_code, 0);
  ExpectMatchesGolden("redirected_walk", result.Describe());
}

TEST(GameRuns, RedirectedInputPlaysTheWholeGame) {
  const ScriptedRunResult result =
      RunScripted({.keys = "", .stdin_bytes = "\r\x1bTLIPLEQX62N48D\r\x1b\x1b\r"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_TRUE(result.transcript.ends_with("Paina enteriä jatkaaksesi!\n"));
  EXPECT_NE(result.transcript.find("PÄÄSIT PELIN LÄPI!!!"), std::string::npos);
}

TEST(GameRuns, RedirectedInputCutShortInTheCodeIsInputPastEnd) {
  const ScriptedRunResult result =
      RunScripted({.keys = "", .stdin_bytes = "\r\x1bTLIPLEQX6", .output_redirected = true});
  EXPECT_EQ(result.exit_code, 0);
  ExpectMatchesGolden("redirected_input_cut_short", result.Describe());
}

TEST(GameRuns, MissingImageFileStopsAfterThePaletteWasRead) {
  // A directory of this process's own: test runs in other build trees may run at the same time.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("vurnu-e2e-missing-image-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::filesystem::copy_file(std::filesystem::path(VURNU_TEST_ASSETS_DIR) / "vurnu.pal",
                             dir / "vurnu.pal", std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove(dir / "vurnu.kuv");
  const ScriptedRunResult result = RunScripted({.keys = "{F1}\n", .data_dir = dir});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_NE(result.transcript.find("File not found"), std::string::npos);
  ExpectMatchesGolden("missing_image_file", result.Describe());
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace vurnu::testing
