// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal front-end on Windows: the POSIX terminal's frames and key decoding over the
// console's virtual-terminal sequences (windows_console_session.h).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "frontend/frame/screen_watch.h"
#include "frontend/game_thread.h"
#include "frontend/keys/volume_keys.h"
#include "frontend/terminal/console_key_sequence.h"
#include "frontend/terminal/frame_painter.h"
#include "frontend/terminal/status_line.h"
#include "frontend/terminal/terminal_frontend.h"
#include "frontend/terminal/terminal_keys.h"
#include "frontend/terminal/windows_console_session.h"
#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

// How long the rest of an escape sequence may take before an Esc counts as the Esc key.
constexpr DWORD kEscapeWaitMs = 25;
// How long a warning stays below the game's screen once the screen is there.
constexpr auto kWarningShown = std::chrono::seconds(8);
constexpr auto kVolumeShown = std::chrono::seconds(2);

using SteadyClock = std::chrono::steady_clock;

// The game runs on its own thread; this thread sleeps in WaitForMultipleObjects() on the
// console's input and an event that screen changes and the game's end set. It wakes only for
// those (and for 25 ms after an Esc), so a game waiting for a key costs nothing.
class WindowsConsoleFrontend : public Frontend, public machine::ScreenObserver {
 public:
  explicit WindowsConsoleFrontend(std::unique_ptr<WindowsConsoleSession> session)
      : session_(std::move(session)) {}

  int Run(machine::Machine& machine, const std::function<int()>& game) override;

  void ShowWarning(std::string_view text) override {
    if (!warning_.empty()) warning_ += "  ";
    warning_ += text;
  }

  // Game thread: at most one redraw waits at a time.
  void OnScreenChanged() override {
    if (!redraw_pending_.exchange(true)) session_->Wake(ConsoleWake::kScreenChanged);
  }

 private:
  DWORD WaitTimeoutMs() const;
  void EndWarningIfDue();
  std::optional<std::string> StatusLine(TerminalSize size) const;
  void HandleWakes();
  void ReadKeys(machine::Machine& machine);
  void PushKeys(machine::Machine& machine, const std::vector<machine::BiosKey>& keys);
  void ShowVolume(const Volume& volume);
  void Redraw(machine::Machine& machine);

  std::unique_ptr<WindowsConsoleSession> session_;
  std::atomic<bool> redraw_pending_{false};

  TerminalKeyDecoder decoder_;
  char16_t high_surrogate_ = 0;
  bool input_open_ = true;
  bool redraw_needed_ = true;
  bool repaint_all_ = true;
  ScreenWatch screen_watch_;
  machine::VideoState video_;
  std::optional<TerminalFrame> shown_;

  std::string warning_;
  std::optional<SteadyClock::time_point> warning_ends_;
};

int WindowsConsoleFrontend::Run(machine::Machine& machine, const std::function<int()>& game) {
  machine.SetInteractiveKeys(true);
  machine.screen().AddObserver(this);
  session_->Start();
  // Whatever the game did, the user's console comes back before its result is handed on.
  struct RestoreOnExit {
    WindowsConsoleSession& session;
    ~RestoreOnExit() { session.Restore(); }
  } restore{*session_};

  GameThread game_thread(game, [this] { session_->Wake(ConsoleWake::kGameFinished); });
  while (!game_thread.finished()) {
    const HANDLE handles[2] = {session_->wake_event(), session_->input()};
    const DWORD ready =
        WaitForMultipleObjects(input_open_ ? 2 : 1, handles, FALSE, WaitTimeoutMs());
    if (ready == WAIT_FAILED) {
      machine.RequestEnd();  // cannot wait for the console: end the run in order
      break;
    }
    if (ready == WAIT_TIMEOUT && decoder_.pending()) PushKeys(machine, decoder_.Flush());
    EndWarningIfDue();
    HandleWakes();
    if (ready == WAIT_OBJECT_0 + 1) ReadKeys(machine);
    if (redraw_needed_) Redraw(machine);
  }
  const int exit_code = game_thread.Join();
  Redraw(machine);  // the closing steps' text mode: the user's screen again
  return exit_code;
}

DWORD WindowsConsoleFrontend::WaitTimeoutMs() const {
  if (decoder_.pending()) return kEscapeWaitMs;
  if (!warning_ends_ || warning_.empty()) return INFINITE;
  const auto left =
      std::chrono::ceil<std::chrono::milliseconds>(*warning_ends_ - SteadyClock::now());
  return static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(0, left.count()));
}

void WindowsConsoleFrontend::EndWarningIfDue() {
  if (warning_.empty() || !warning_ends_ || SteadyClock::now() < *warning_ends_) return;
  warning_.clear();
  redraw_needed_ = repaint_all_ = true;
}

std::optional<std::string> WindowsConsoleFrontend::StatusLine(TerminalSize size) const {
  if (!warning_.empty()) return warning_;
  return TooSmallNote(video_.mode(), size);
}

void WindowsConsoleFrontend::HandleWakes() {
  const unsigned wakes = session_->TakeWakes();
  if ((wakes & static_cast<unsigned>(ConsoleWake::kScreenChanged)) != 0) {
    redraw_pending_ = false;  // before reading the screen, so a later change wakes again
    redraw_needed_ = true;
  }
}

void WindowsConsoleFrontend::ReadKeys(machine::Machine& machine) {
  DWORD waiting = 0;
  if (GetNumberOfConsoleInputEvents(session_->input(), &waiting) == 0) {
    // The console is gone: nobody can play on, so the run ends in order.
    input_open_ = false;
    machine.RequestEnd();
    return;
  }
  if (waiting == 0) return;
  INPUT_RECORD records[64];
  DWORD count = 0;
  if (ReadConsoleInputW(session_->input(), records, 64, &count) == 0) {
    input_open_ = false;
    machine.RequestEnd();
    return;
  }
  std::string bytes;
  for (DWORD i = 0; i < count; ++i) {
    const INPUT_RECORD& record = records[i];
    if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
      redraw_needed_ = repaint_all_ = true;
      continue;
    }
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    const auto unit = static_cast<char16_t>(key.uChar.UnicodeChar);
    if (unit == 0) {
      // A console that gives the bare key: its sequence made here.
      for (WORD repeat = std::max<WORD>(1, key.wRepeatCount); repeat > 0; --repeat) {
        bytes += ConsoleKeySequence(key.wVirtualKeyCode, key.dwControlKeyState);
      }
      continue;
    }
    for (WORD repeat = std::max<WORD>(1, key.wRepeatCount); repeat > 0; --repeat) {
      if (unit >= 0xD800 && unit < 0xDC00) {
        high_surrogate_ = unit;
      } else if (unit >= 0xDC00 && unit < 0xE000) {
        if (high_surrogate_ != 0) {
          machine::AppendUtf8(
              bytes, 0x10000 + ((char32_t{high_surrogate_} - 0xD800) << 10) + (unit - 0xDC00));
        }
        high_surrogate_ = 0;
      } else {
        machine::AppendUtf8(bytes, unit);
      }
    }
  }
  if (!bytes.empty()) PushKeys(machine, decoder_.Feed(bytes));
}

void WindowsConsoleFrontend::PushKeys(machine::Machine& machine,
                                      const std::vector<machine::BiosKey>& keys) {
  for (const machine::BiosKey key : keys) {
    // The volume's keys are the front-end's, never the game's (which would drop them).
    if (const auto volume_key = VolumeKeyOf(key)) {
      if (volume() != nullptr) {
        ApplyVolumeKey(*volume_key, *volume());
        ShowVolume(*volume());
      }
      continue;
    }
    machine.PushKey(key);  // a full buffer drops the key, as the PC's does
  }
}

void WindowsConsoleFrontend::ShowVolume(const Volume& volume) {
  warning_ = volume.muted() ? "sound off (Ctrl+Del brings it back)"
                            : "volume " + std::to_string(volume.percent()) + "%";
  warning_ends_ = SteadyClock::now() + kVolumeShown;
  redraw_needed_ = repaint_all_ = true;
}

void WindowsConsoleFrontend::Redraw(machine::Machine& machine) {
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
  TerminalFrame frame = status
                            ? ComposeWithStatusLine(video_, size, TerminalCharset::kUtf8, *status)
                            : ComposeFrame(video_, size, TerminalCharset::kUtf8);
  // Windows Terminal and the console of Windows 10 and later show 24-bit colour.
  session_->Write(
      PaintFrame(repaint_all_ || !shown_ ? nullptr : &*shown_, frame, ColourDepth::kTrueColour));
  shown_ = std::move(frame);
  repaint_all_ = false;
}

}  // namespace

std::unique_ptr<Frontend> OpenTerminalFrontend(std::string& reason) {
  std::unique_ptr<WindowsConsoleSession> session = WindowsConsoleSession::Open(reason);
  if (!session) return nullptr;
  return std::make_unique<WindowsConsoleFrontend>(std::move(session));
}

}  // namespace vurnu::frontend
