// SPDX-License-Identifier: GPL-2.0-or-later
// A terminal whose reader has stopped (a frozen SSH session, a pty whose other end is never
// read) does not keep the game from ending: SIGTERM, SIGINT and SIGHUP end the run in order
// while the screen's output waits for room, with exit code 0 and the terminal's settings given
// back. The game runs on a pty of its own; this test never reads the pty's other end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

namespace vurnu::testing {
namespace {

// Only a hang fails on it; bench/end_request/end_latency.sh measures how soon the run ends.
constexpr auto kHangTimeout = std::chrono::seconds(5);

struct StalledCase {
  const char* name;
  int signal_number;
};

class StalledTerminal : public ::testing::TestWithParam<StalledCase> {};

// The title picture in 24-bit colour is far more than a pty holds, so the first frame stalls.
pid_t StartGameOn(const std::string& pty_name) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  ::setsid();
  const int terminal = ::open(pty_name.c_str(), O_RDWR);  // becomes the controlling terminal
  if (terminal < 0) ::_exit(120);
  for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(terminal, fd);
  ::close(terminal);
  ::setenv("TERM", "xterm-256color", 1);
  ::setenv("COLORTERM", "truecolor", 1);
  ::execl(VURNU_TEST_GAME, VURNU_TEST_GAME, "--video=terminal", "--audio=none",
          "--data-dir=" VURNU_TEST_ASSETS_DIR, static_cast<char*>(nullptr));
  ::_exit(121);
}

// Waits until nothing more comes through the pty for a while: the game's output is stuck.
void WaitUntilStalled(int master) {
  int pending = -1;
  for (int stable_ms = 0; stable_ms < 300;) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    int now = 0;
    ASSERT_EQ(::ioctl(master, FIONREAD, &now), 0);
    stable_ms = (now == pending && now > 0) ? stable_ms + 50 : 0;
    pending = now;
  }
}

TEST_P(StalledTerminal, AnEndSignalEndsTheRunInOrder) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0) << std::strerror(errno);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string pty_name = ::ptsname(master);
  termios before{};
  {
    const int slave = ::open(pty_name.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    ASSERT_EQ(::tcgetattr(slave, &before), 0);
    ::close(slave);
  }

  const pid_t pid = StartGameOn(pty_name);
  ASSERT_GT(pid, 0);
  WaitUntilStalled(master);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the game ended before the signal";

  const auto sent = std::chrono::steady_clock::now();
  ASSERT_EQ(::kill(pid, GetParam().signal_number), 0);
  pid_t ended = 0;
  while ((ended = ::waitpid(pid, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() - sent < kHangTimeout) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (ended == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    ::close(master);
    FAIL() << "still running " << kHangTimeout.count() << " s after the signal";
  }
  const auto took_ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
  RecordProperty("end_ms", std::to_string(took_ms));
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);

  // The settings are given back even though the screen's last bytes could not be.
  const int slave = ::open(pty_name.c_str(), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  termios after{};
  ASSERT_EQ(::tcgetattr(slave, &after), 0);
  ::close(slave);
  ::close(master);
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  EXPECT_EQ(after.c_cc[VINTR], before.c_cc[VINTR]);
}

INSTANTIATE_TEST_SUITE_P(EndSignals, StalledTerminal,
                         ::testing::Values(StalledCase{"Term", SIGTERM}, StalledCase{"Int", SIGINT},
                                           StalledCase{"Hup", SIGHUP}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace vurnu::testing
