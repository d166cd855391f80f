// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

namespace vurnu::frontend {
namespace {

// The alternate screen with no cursor and no autowrap (so the last cell cannot scroll).
constexpr std::string_view kEnterPicture = "\x1B[?1049h\x1B[?25l\x1B[?7l\x1B[0m\x1B[2J";
constexpr char kLeavePicture[] = "\x1B[0m\x1B[?7h\x1B[?25h\x1B[?1049l";
constexpr char kResetColours[] = "\x1B[0m\x1B[?25h";

// Once the game has finished, how long the screen's last bytes may wait for a terminal that
// reads nothing: well inside the 100 ms an end request may take.
constexpr auto kLastOutputPatience = std::chrono::milliseconds(40);

constexpr int kJobSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// The signals that end the process from inside it (a fault, abort(), a breakpoint, a refused
// system call), which cannot wait for an orderly end. The app's signal watcher makes every
// other one that would end the process end the run in order instead.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Shared with the signal handlers, which may run on any thread: one session at a time.
int g_wake_pipe[2] = {-1, -1};
// Readable, and never read, once the game has finished: what a write waiting for room also
// waits for.
int g_finished_pipe[2] = {-1, -1};
int g_input_fd = -1;
int g_output_fd = -1;
termios g_original{};
std::atomic<bool> g_terminal_taken{false};
std::atomic<bool> g_picture_shown{false};
struct sigaction g_previous_job[std::size(kJobSignals)];
struct sigaction g_previous_crash[std::size(kCrashSignals)];

void WriteAll(int fd, const char* bytes, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, bytes, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

void OnJobSignal(int signal_number) {
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGWINCH:
      TerminalSession::Wake(TerminalWake::kResized);
      break;
    case SIGTSTP:
      TerminalSession::Wake(TerminalWake::kSuspendAsked);
      break;
    case SIGCONT:
      TerminalSession::Wake(TerminalWake::kContinued);
      break;
    default:
      break;
  }
  errno = saved_errno;
}

// The last resort: put the terminal back with async-signal-safe calls, then die as the signal
// would have made us.
void OnCrash(int signal_number) {
  if (g_terminal_taken.exchange(false)) {
    if (g_picture_shown.load()) {
      WriteAll(g_output_fd, kLeavePicture, sizeof kLeavePicture - 1);
    } else {
      WriteAll(g_output_fd, kResetColours, sizeof kResetColours - 1);
    }
    ::tcsetattr(g_input_fd, TCSANOW, &g_original);
  }
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

termios RawModeOf(const termios& original) {
  termios raw = original;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  // Signals stay on only for the suspend key.
  raw.c_lflag |= ISIG;
  raw.c_cc[VINTR] = _POSIX_VDISABLE;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  return raw;
}

// At once, not after the pending output: the output settings are never changed, so there is
// nothing to wait for, and a terminal whose reader has stopped would keep us waiting forever.
void SetTerminal(int fd, const termios& settings) {
  while (::tcsetattr(fd, TCSANOW, &settings) != 0 && errno == EINTR) {
  }
}

// The terminal behind `fd` opened again for writing, non-blocking; -1 where it cannot be (no
// name for it, no permission, a different device behind the name).
int OpenOwnOutput(int fd) {
  char name[PATH_MAX];
  struct stat shared {};
  if (::ttyname_r(fd, name, sizeof name) != 0 || ::fstat(fd, &shared) != 0) return -1;
  const int own = ::open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  struct stat opened {};
  if (own >= 0 && (::fstat(own, &opened) != 0 || opened.st_rdev != shared.st_rdev)) {
    ::close(own);
    return -1;
  }
  return own;
}

void ClosePipe(int (&pipe)[2]) {
  for (int& fd : pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

// Gives the settings back only while we own the terminal: a shell that has taken it back from
// a stopped or background job has put its own settings in place. SIGTTOU is ignored meanwhile,
// so a race with the shell cannot stop us a second time.
void GiveBackSettings(int fd, const termios& original) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  struct sigaction previous {};
  ::sigaction(SIGTTOU, &ignore, &previous);
  if (::tcgetpgrp(fd) == ::getpgrp()) SetTerminal(fd, original);
  ::sigaction(SIGTTOU, &previous, nullptr);
}

}  // namespace

std::unique_ptr<TerminalSession> TerminalSession::Open(int input_fd, int output_fd,
                                                       std::string& reason) {
  if (!::isatty(input_fd) || !::isatty(output_fd)) {
    reason = "standard input and output are not a terminal";
    return nullptr;
  }
  termios original{};
  if (::tcgetattr(input_fd, &original) != 0) {
    reason = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return nullptr;
  }
  if (g_wake_pipe[0] >= 0) {
    reason = "the terminal is already in use";
    return nullptr;
  }
  if (::pipe2(g_wake_pipe, O_NONBLOCK | O_CLOEXEC) != 0 ||
      ::pipe2(g_finished_pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    reason = std::string("cannot make a pipe: ") + std::strerror(errno);
    ClosePipe(g_wake_pipe);
    ClosePipe(g_finished_pipe);
    return nullptr;
  }
  return std::unique_ptr<TerminalSession>(
      new TerminalSession(input_fd, output_fd, OpenOwnOutput(output_fd), original));
}

TerminalSession::TerminalSession(int input_fd, int output_fd, int own_output_fd,
                                 const termios& original)
    : input_fd_(input_fd),
      output_fd_(own_output_fd >= 0 ? own_output_fd : output_fd),
      own_output_fd_(own_output_fd),
      original_(original) {
  g_input_fd = input_fd;
  g_output_fd = output_fd_;
  g_original = original;
}

TerminalSession::~TerminalSession() {
  Restore();
  ClosePipe(g_wake_pipe);
  ClosePipe(g_finished_pipe);
  if (own_output_fd_ >= 0) ::close(own_output_fd_);
}

void TerminalSession::Wake(TerminalWake reason) {
  const char byte = static_cast<char>(reason);
  // A full pipe already holds a wake-up; the loop reads them all.
  if (g_wake_pipe[1] < 0) return;
  const ssize_t written = ::write(g_wake_pipe[1], &byte, 1);
  static_cast<void>(written);
  if (reason == TerminalWake::kGameFinished) {
    const ssize_t marked = ::write(g_finished_pipe[1], &byte, 1);
    static_cast<void>(marked);
  }
}

int TerminalSession::wake_fd() const {
  return g_wake_pipe[0];
}

void TerminalSession::Start() {
  if (started_) return;
  InstallHandlers();
  EnterRawMode();
  started_ = true;
}

void TerminalSession::EnterRawMode() {
  SetTerminal(input_fd_, RawModeOf(original_));
  g_terminal_taken = true;
}

void TerminalSession::InstallHandlers() {
  struct sigaction action {};
  action.sa_handler = OnJobSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kJobSignals); ++i) {
    ::sigaction(kJobSignals[i], &action, &g_previous_job[i]);
  }
  struct sigaction crash {};
  crash.sa_handler = OnCrash;
  sigemptyset(&crash.sa_mask);
  crash.sa_flags = SA_RESETHAND | SA_NODEFER;
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    ::sigaction(kCrashSignals[i], &crash, &g_previous_crash[i]);
  }
}

void TerminalSession::RemoveHandlers() {
  for (std::size_t i = 0; i < std::size(kJobSignals); ++i) {
    ::sigaction(kJobSignals[i], &g_previous_job[i], nullptr);
  }
  for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
    ::sigaction(kCrashSignals[i], &g_previous_crash[i], nullptr);
  }
}

void TerminalSession::ShowPicture() {
  if (picture_shown_) return;
  Write(kEnterPicture);
  picture_shown_ = true;
  g_picture_shown = true;
}

void TerminalSession::HidePicture() {
  if (!picture_shown_) return;
  Write(std::string_view(kLeavePicture, sizeof kLeavePicture - 1));
  picture_shown_ = false;
  g_picture_shown = false;
}

void TerminalSession::Restore() {
  HidePicture();
  if (!started_) return;
  g_terminal_taken = false;
  GiveBackSettings(input_fd_, original_);
  RemoveHandlers();
  started_ = false;
}

void TerminalSession::SuspendAndResume() {
  const bool picture = picture_shown_;
  HidePicture();
  g_terminal_taken = false;
  GiveBackSettings(input_fd_, original_);

  struct sigaction stop_default {};
  stop_default.sa_handler = SIG_DFL;
  sigemptyset(&stop_default.sa_mask);
  struct sigaction ours {};
  ::sigaction(SIGTSTP, &stop_default, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  sigset_t previous_mask;
  pthread_sigmask(SIG_UNBLOCK, &tstp, &previous_mask);
  ::raise(SIGTSTP);  // the process stops here until fg
  pthread_sigmask(SIG_SETMASK, &previous_mask, nullptr);
  ::sigaction(SIGTSTP, &ours, nullptr);

  EnterRawMode();
  if (picture) ShowPicture();
}

void TerminalSession::Reassert() {
  if (!started_) return;
  EnterRawMode();
  if (picture_shown_) {
    picture_shown_ = false;
    ShowPicture();
  }
}

bool TerminalSession::Write(std::string_view bytes) {
  while (!output_gone_ && !bytes.empty()) {
    const ssize_t written = ::write(output_fd_, bytes.data(), bytes.size());
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EINTR) continue;
    if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitForRoom()) continue;
    // Hung up, or no longer read: nobody sees the screen any more.
    output_gone_ = true;
  }
  return !output_gone_;
}

bool TerminalSession::WaitForRoom() {
  using Clock = std::chrono::steady_clock;
  const auto gives_up = Clock::now() + kLastOutputPatience;
  for (;;) {
    int timeout_ms = -1;
    if (game_finished_seen_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(gives_up - Clock::now());
      if (left.count() <= 0) return false;
      timeout_ms = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{output_fd_, POLLOUT, 0},
                     {game_finished_seen_ ? -1 : g_finished_pipe[0], POLLIN, 0}};
    const int ready = ::poll(fds, 2, timeout_ms);
    if (ready < 0 && errno != EINTR) return false;
    if (ready <= 0) continue;
    if (fds[0].revents != 0) return true;  // room, or an error the write will tell
    if (fds[1].revents != 0) game_finished_seen_ = true;
  }
}

TerminalSize TerminalSession::Size() const {
  winsize size{};
  if (::ioctl(output_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    return {size.ws_col, size.ws_row};
  }
  return {80, 24};
}

}  // namespace vurnu::frontend
