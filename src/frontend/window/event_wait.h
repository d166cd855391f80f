// SPDX-License-Identifier: GPL-2.0-or-later
// The window loop's wait for SDL's events, on the main thread. On X11 it waits in poll() on the
// X connection and a pipe of its own instead of in SDL_WaitEvent: while a thread waits there,
// SDL answers every event pushed from another thread by writing to a second X connection of
// its own, one the program cannot reach to watch for the server's end (display_loss.h), where
// Xlib would still end the process. Elsewhere SDL's own wait serves.
#pragma once

#include <SDL.h>

namespace vurnu::frontend {

class EventWait {
 public:
  explicit EventWait(SDL_Window* window);
  ~EventWait();
  EventWait(const EventWait&) = delete;
  EventWait& operator=(const EventWait&) = delete;

  // Any thread, after SDL_PushEvent: a wait in progress returns.
  void Wake();
  // Returns once SDL may have an event for SDL_PollEvent, or after `timeout_ms` (-1: no time
  // limit); false when it cannot wait at all.
  bool Wait(int timeout_ms);

 private:
  int connection_fd_ = -1;  // the X connection; -1 where SDL waits itself
  int wake_pipe_[2] = {-1, -1};
};

}  // namespace vurnu::frontend
