// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/terminal_frontend.h"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string_view>
#include <thread>

#include "frontend/frame/screen_watch.h"
#include "frontend/game_thread.h"
#include "frontend/keys/volume_keys.h"
#include "frontend/terminal/colour_probe.h"
#include "frontend/terminal/frame_painter.h"
#include "frontend/terminal/status_line.h"
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/terminal_session.h"

namespace vurnu::frontend {
namespace {

// How long the rest of an escape sequence may take before an Esc counts as the Esc key.
constexpr int kEscapeWaitMs = 25;
// How long a warning stays below the game's screen once the screen is there.
constexpr auto kWarningShown = std::chrono::seconds(8);
constexpr auto kVolumeShown = std::chrono::seconds(2);

using SteadyClock = std::chrono::steady_clock;

// The game runs on its own thread; this thread sleeps in poll() on the terminal and a
// self-pipe that screen changes, the game's end and the job-control signals write to. It
// wakes only for those (and for 25 ms after an Esc), so a game waiting for a key costs
// nothing.
class TerminalFrontend : public Frontend, public machine::ScreenObserver {
 public:
  TerminalFrontend(std::unique_ptr<TerminalSession> session, ColourDepth depth,
                   TerminalCharset charset)
      : session_(std::move(session)), depth_(depth), charset_(charset) {}

  int Run(machine::Machine& machine, const std::function<int()>& game) override;

  // Several warnings share the line.
  void ShowWarning(std::string_view text) override {
    if (!warning_.empty()) warning_ += "  ";
    warning_ += text;
  }

  // Game thread: at most one redraw waits in the pipe at a time.
  void OnScreenChanged() override {
    if (!redraw_pending_.exchange(true)) TerminalSession::Wake(TerminalWake::kScreenChanged);
  }

 private:
  // How long poll() may sleep: until an Esc's sequence is complete, or a warning's time is up.
  int PollTimeoutMs() const;
  void EndWarningIfDue();
  // The line below the screen, if any: a warning first, else a too-small terminal's note.
  std::optional<std::string> StatusLine(TerminalSize size) const;
  void HandleWakes();
  void ReadKeys(machine::Machine& machine);
  void PushKeys(machine::Machine& machine, const std::vector<machine::BiosKey>& keys);
  // The volume on the status line for a moment, after a volume key.
  void ShowVolume(const Volume& volume);
  void Redraw(machine::Machine& machine);

  std::unique_ptr<TerminalSession> session_;
  const ColourDepth depth_;
  const TerminalCharset charset_;
  std::atomic<bool> redraw_pending_{false};

  TerminalKeyDecoder decoder_;
  bool input_open_ = true;
  bool redraw_needed_ = true;
  bool repaint_all_ = true;
  ScreenWatch screen_watch_;
  machine::VideoState video_;  // a copy, so the game never waits while a frame is painted
  std::optional<TerminalFrame> shown_;

  std::string warning_;
  std::optional<SteadyClock::time_point> warning_ends_;  // set when the screen first appears
};

int TerminalFrontend::Run(machine::Machine& machine, const std::function<int()>& game) {
  machine.SetInteractiveKeys(true);
  machine.screen().AddObserver(this);
  session_->Start();

  GameThread game_thread(game, [] { TerminalSession::Wake(TerminalWake::kGameFinished); });
  while (!game_thread.finished()) {
    pollfd fds[2] = {{session_->wake_fd(), POLLIN, 0},
                     {input_open_ ? session_->input_fd() : -1, POLLIN, 0}};
    const int ready = ::poll(fds, 2, PollTimeoutMs());
    if (ready < 0) {
      if (errno == EINTR) continue;
      machine.RequestEnd();  // cannot wait for the terminal: end the run in order
      break;
    }
    if (ready == 0 && decoder_.pending()) PushKeys(machine, decoder_.Flush());
    EndWarningIfDue();
    if (fds[0].revents != 0) HandleWakes();
    if (fds[1].revents != 0) ReadKeys(machine);
    if (redraw_needed_) Redraw(machine);
  }
  // Whatever the game did, the user's terminal comes back before its result is handed on.
  struct RestoreOnExit {
    TerminalSession& session;
    ~RestoreOnExit() { session.Restore(); }
  } restore{*session_};
  const int exit_code = game_thread.Join();
  Redraw(machine);  // the closing steps' text mode: the user's screen again
  return exit_code;
}

int TerminalFrontend::PollTimeoutMs() const {
  if (decoder_.pending()) return kEscapeWaitMs;
  if (!warning_ends_ || warning_.empty()) return -1;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*warning_ends_ - SteadyClock::now());
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

void TerminalFrontend::EndWarningIfDue() {
  if (warning_.empty() || !warning_ends_ || SteadyClock::now() < *warning_ends_) return;
  warning_.clear();
  redraw_needed_ = repaint_all_ = true;
}

std::optional<std::string> TerminalFrontend::StatusLine(TerminalSize size) const {
  if (!warning_.empty()) return warning_;
  return TooSmallNote(video_.mode(), size);
}

void TerminalFrontend::HandleWakes() {
  char reasons[64];
  ssize_t count;
  while ((count = ::read(session_->wake_fd(), reasons, sizeof reasons)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      switch (static_cast<TerminalWake>(reasons[i])) {
        case TerminalWake::kScreenChanged:
          redraw_pending_ = false;  // before reading the screen, so a later change wakes again
          redraw_needed_ = true;
          break;
        case TerminalWake::kResized:
          redraw_needed_ = repaint_all_ = true;
          break;
        case TerminalWake::kSuspendAsked:
          session_->SuspendAndResume();
          redraw_needed_ = repaint_all_ = true;
          break;
        case TerminalWake::kContinued:
          session_->Reassert();
          redraw_needed_ = repaint_all_ = true;
          break;
        case TerminalWake::kGameFinished:
          break;
      }
    }
  }
}

void TerminalFrontend::ReadKeys(machine::Machine& machine) {
  char bytes[256];
  const ssize_t count = ::read(session_->input_fd(), bytes, sizeof bytes);
  if (count > 0) {
    PushKeys(machine, decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(count))));
    return;
  }
  if (count < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // The terminal hung up: nobody can play on, so the run ends in order.
  input_open_ = false;
  machine.RequestEnd();
}

void TerminalFrontend::PushKeys(machine::Machine& machine,
                                const std::vector<machine::BiosKey>& keys) {
  for (const machine::BiosKey key : keys) {
    // The volume's keys are the terminal front-end's, never the game's (which would drop them).
    if (const auto volume_key = VolumeKeyOf(key)) {
      if (volume() != nullptr) {
        ApplyVolumeKey(*volume_key, *volume());
        ShowVolume(*volume());
      }
      continue;
    }
    // A full buffer drops the key, as the PC's does.
    machine.PushKey(key);
  }
}

void TerminalFrontend::ShowVolume(const Volume& volume) {
  warning_ = volume.muted() ? "sound off (Ctrl+Del brings it back)"
                            : "volume " + std::to_string(volume.percent()) + "%";
  warning_ends_ = SteadyClock::now() + kVolumeShown;
  redraw_needed_ = repaint_all_ = true;
}

void TerminalFrontend::Redraw(machine::Machine& machine) {
  redraw_needed_ = false;
  const bool read = screen_watch_.ReadIfChanged(
      machine.screen(), [&](const machine::VideoState& video) { video_ = video; },
      /*again=*/repaint_all_ || !shown_);
  if (!read) return;
  if (video_.mode() == machine::DisplayMode::kText) {
    session_->HidePicture();
    shown_.reset();
    repaint_all_ = false;
    return;
  }
  if (!session_->picture_shown()) {
    session_->ShowPicture();
    repaint_all_ = true;
    if (!warning_ends_) warning_ends_ = SteadyClock::now() + kWarningShown;
  }
  const TerminalSize size = session_->Size();
  const std::optional<std::string> status = StatusLine(size);
  TerminalFrame frame = status ? ComposeWithStatusLine(video_, size, charset_, *status)
                               : ComposeFrame(video_, size, charset_);
  session_->Write(PaintFrame(repaint_all_ || !shown_ ? nullptr : &*shown_, frame, depth_));
  shown_ = std::move(frame);
  repaint_all_ = false;
}

}  // namespace

std::unique_ptr<Frontend> OpenTerminalFrontend(std::string& reason) {
  const char* term = std::getenv("TERM");
  if (term == nullptr || std::string_view(term).empty() || std::string_view(term) == "dumb") {
    reason = "the terminal cannot place the cursor (TERM is unset or dumb)";
    return nullptr;
  }
  std::unique_ptr<TerminalSession> session =
      TerminalSession::Open(STDIN_FILENO, STDOUT_FILENO, reason);
  if (!session) return nullptr;
  return std::make_unique<TerminalFrontend>(
      std::move(session), ChooseColourDepth(ProbeColourEnvironment()),
      CharsetFrom(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG")));
}

}  // namespace vurnu::frontend
