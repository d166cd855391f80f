// SPDX-License-Identifier: GPL-2.0-or-later
// The user's terminal while the game runs: raw keys, the alternate screen for the picture, and
// the terminal given back as it was on every way out (the normal end, a stop, Ctrl-Z, a crash).
//
// Raw mode keeps the terminal's suspend key (Ctrl-Z) so the game can be put in the background
// like any terminal program; interrupt and quit are off, so Ctrl-C and Ctrl-\ reach the game as
// keys, as on the PC.
#pragma once

#include <termios.h>

#include <memory>
#include <string>
#include <string_view>

#include "frontend/terminal/terminal_frame.h"

namespace vurnu::frontend {

// Why the self-pipe woke the loop.
enum class TerminalWake : char {
  kScreenChanged = 'S',
  kGameFinished = 'E',
  kResized = 'W',
  kSuspendAsked = 'Z',
  kContinued = 'C',
};

class TerminalSession {
 public:
  // nullptr and a reason when the descriptors are not a terminal.
  static std::unique_ptr<TerminalSession> Open(int input_fd, int output_fd, std::string& reason);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Raw mode and the signal handlers (resize, suspend, continue, crashes).
  void Start();
  // The picture on the alternate screen, or the user's own screen back. Idempotent.
  void ShowPicture();
  void HidePicture();
  bool picture_shown() const { return picture_shown_; }
  // Everything put back: the user's screen, the cursor, the colours, the original settings.
  // Idempotent.
  void Restore();
  // Ctrl-Z: the terminal given back, the process stopped; on return (fg) raw mode and the
  // picture are back.
  void SuspendAndResume();
  // After a SIGCONT: raw mode and the picture again (a shell may have changed the settings).
  void Reassert();

  // Async-signal-safe: a byte down the self-pipe. Any thread.
  static void Wake(TerminalWake reason);
  int wake_fd() const;
  int input_fd() const { return input_fd_; }

  // One frame's bytes; false once the terminal is gone. Waits while the terminal has no room,
  // but once the game has finished only as long as the terminal keeps reading: a terminal whose
  // reader has stopped gets no more output, so that the run can end.
  bool Write(std::string_view bytes);
  TerminalSize Size() const;

 private:
  TerminalSession(int input_fd, int output_fd, int own_output_fd, const termios& original);
  // Until the terminal has room for more; false when it has had none for too long after the
  // game has finished.
  bool WaitForRoom();
  void EnterRawMode();
  void InstallHandlers();
  void RemoveHandlers();

  int input_fd_;
  // The terminal opened again for writing alone, non-blocking, so that a write can wait for
  // room and be woken; the descriptor it came from (shared with the shell) is never changed.
  // Where it cannot be opened again, the shared descriptor, whose writes block.
  int output_fd_;
  int own_output_fd_;
  termios original_;
  bool started_ = false;
  bool picture_shown_ = false;
  bool output_gone_ = false;
  bool game_finished_seen_ = false;
};

}  // namespace vurnu::frontend
