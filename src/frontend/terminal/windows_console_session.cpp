// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/windows_console_session.h"

#include <algorithm>

namespace vurnu::frontend {
namespace {

// As the POSIX terminal's: the alternate screen, no cursor, no wrap at the last column.
constexpr std::string_view kEnterPicture = "\x1B[?1049h\x1B[?25l\x1B[?7l\x1B[0m\x1B[2J";
constexpr std::string_view kLeavePicture = "\x1B[0m\x1B[?7h\x1B[?25h\x1B[?1049l";
constexpr std::string_view kResetColours = "\x1B[0m\x1B[?25h";

#ifndef ENABLE_VIRTUAL_TERMINAL_PROCESSING
#define ENABLE_VIRTUAL_TERMINAL_PROCESSING 0x0004
#endif
#ifndef DISABLE_NEWLINE_AUTO_RETURN
#define DISABLE_NEWLINE_AUTO_RETURN 0x0008
#endif
#ifndef ENABLE_VIRTUAL_TERMINAL_INPUT
#define ENABLE_VIRTUAL_TERMINAL_INPUT 0x0200
#endif

DWORD OutputMode(DWORD original) {
  return original | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING |
         DISABLE_NEWLINE_AUTO_RETURN;
}

// Keys as they are typed, one by one, Ctrl+C among them; resizes as events.
DWORD InputMode(DWORD original) {
  return (original & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                                         ENABLE_PROCESSED_INPUT | ENABLE_MOUSE_INPUT)) |
         ENABLE_VIRTUAL_TERMINAL_INPUT | ENABLE_WINDOW_INPUT;
}

// Sets the output mode, without DISABLE_NEWLINE_AUTO_RETURN where the console does not have it.
bool SetOutputMode(HANDLE output, DWORD original) {
  if (SetConsoleMode(output, OutputMode(original)) != 0) return true;
  return SetConsoleMode(output, OutputMode(original) & ~DISABLE_NEWLINE_AUTO_RETURN) != 0;
}

constexpr char kTooOld[] =
    "this console does not understand virtual-terminal sequences (Windows Terminal and the "
    "console of Windows 10 and later do); --video=window plays in a window";

}  // namespace

std::unique_ptr<WindowsConsoleSession> WindowsConsoleSession::Open(std::string& reason) {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD input_mode = 0;
  DWORD output_mode = 0;
  if (GetConsoleMode(input, &input_mode) == 0 || GetConsoleMode(output, &output_mode) == 0) {
    reason = "standard input and output are not a console; --video=window plays in a window";
    return nullptr;
  }
  // Tried here, so that an old console is told before anything is shown.
  const bool output_ok = SetOutputMode(output, output_mode);
  const bool input_ok = SetConsoleMode(input, InputMode(input_mode)) != 0;
  SetConsoleMode(output, output_mode);
  SetConsoleMode(input, input_mode);
  if (!output_ok || !input_ok) {
    reason = kTooOld;
    return nullptr;
  }
  return std::unique_ptr<WindowsConsoleSession>(
      new WindowsConsoleSession(input, output, input_mode, output_mode));
}

WindowsConsoleSession::WindowsConsoleSession(HANDLE input, HANDLE output, DWORD input_mode,
                                             DWORD output_mode)
    : input_(input),
      output_(output),
      original_input_mode_(input_mode),
      original_output_mode_(output_mode),
      wake_event_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

WindowsConsoleSession::~WindowsConsoleSession() {
  Restore();
  if (wake_event_ != nullptr) CloseHandle(wake_event_);
}

void WindowsConsoleSession::Start() {
  if (started_) return;
  started_ = true;
  SetOutputMode(output_, original_output_mode_);
  SetConsoleMode(input_, InputMode(original_input_mode_));
  FlushConsoleInputBuffer(input_);  // what was typed before the game is not the game's
}

void WindowsConsoleSession::ShowPicture() {
  if (picture_shown_) return;
  picture_shown_ = true;
  Write(kEnterPicture);
}

void WindowsConsoleSession::HidePicture() {
  if (!picture_shown_) return;
  picture_shown_ = false;
  Write(kLeavePicture);
}

void WindowsConsoleSession::Restore() {
  if (!started_) return;
  if (picture_shown_) {
    HidePicture();
  } else {
    Write(kResetColours);
  }
  SetConsoleMode(input_, original_input_mode_);
  SetConsoleMode(output_, original_output_mode_);
  started_ = false;
}

void WindowsConsoleSession::Wake(ConsoleWake reason) {
  wakes_.fetch_or(static_cast<unsigned>(reason));
  SetEvent(wake_event_);
}

bool WindowsConsoleSession::Write(std::string_view bytes) {
  while (!bytes.empty() && !output_gone_) {
    DWORD written = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
    if (WriteFile(output_, bytes.data(), chunk, &written, nullptr) == 0 || written == 0) {
      output_gone_ = true;
      break;
    }
    bytes.remove_prefix(written);
  }
  return !output_gone_;
}

TerminalSize WindowsConsoleSession::Size() const {
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output_, &info) == 0) return {};
  const int columns = info.srWindow.Right - info.srWindow.Left + 1;
  const int rows = info.srWindow.Bottom - info.srWindow.Top + 1;
  if (columns <= 0 || rows <= 0) return {};
  return {columns, rows};
}

}  // namespace vurnu::frontend
