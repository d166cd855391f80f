// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows console while the game runs, through its virtual-terminal sequences: the same
// bytes as a POSIX terminal gets, keys as the same byte stream, and the console's own modes
// given back on every way out the program takes in order (the end, Ctrl+Break, the console
// closing, a failure).
//
// Processed input is off, so Ctrl+C reaches the game as a key, as on the PC.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "frontend/terminal/terminal_frame.h"

namespace vurnu::frontend {

// Why the loop was woken; several at once are one bit each.
enum class ConsoleWake : unsigned {
  kScreenChanged = 1,
  kGameFinished = 2,
};

class WindowsConsoleSession {
 public:
  // nullptr and a reason when standard input and output are not a console, or a console too
  // old for virtual-terminal sequences.
  static std::unique_ptr<WindowsConsoleSession> Open(std::string& reason);
  ~WindowsConsoleSession();
  WindowsConsoleSession(const WindowsConsoleSession&) = delete;
  WindowsConsoleSession& operator=(const WindowsConsoleSession&) = delete;

  // The virtual-terminal modes on.
  void Start();
  // The picture on the alternate screen, or the user's own screen back. Idempotent.
  void ShowPicture();
  void HidePicture();
  bool picture_shown() const { return picture_shown_; }
  // The user's screen, the cursor, the colours and the console's modes back. Idempotent.
  void Restore();

  // Any thread.
  void Wake(ConsoleWake reason);
  // The reasons since the last call.
  unsigned TakeWakes() { return wakes_.exchange(0); }
  HANDLE wake_event() const { return wake_event_; }
  HANDLE input() const { return input_; }

  // One frame's bytes (UTF-8); false once the console is gone.
  bool Write(std::string_view bytes);
  TerminalSize Size() const;

 private:
  WindowsConsoleSession(HANDLE input, HANDLE output, DWORD input_mode, DWORD output_mode);

  HANDLE input_;
  HANDLE output_;
  DWORD original_input_mode_;
  DWORD original_output_mode_;
  HANDLE wake_event_;
  std::atomic<unsigned> wakes_{0};
  bool started_ = false;
  bool picture_shown_ = false;
  bool output_gone_ = false;
};

}  // namespace vurnu::frontend
