// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/event_wait.h"

#ifdef VURNU_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vurnu::frontend {

EventWait::EventWait([[maybe_unused]] SDL_Window* window) {
#ifdef VURNU_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  if (pipe(wake_pipe_) != 0) return;
  for (const int fd : wake_pipe_) {
    fcntl(fd, F_SETFD, FD_CLOEXEC);
    fcntl(fd, F_SETFL, O_NONBLOCK);
  }
  connection_fd_ = ConnectionNumber(info.info.x11.display);
#endif
}

EventWait::~EventWait() {
#ifdef VURNU_HAVE_X11
  for (const int fd : wake_pipe_) {
    if (fd >= 0) close(fd);
  }
#endif
}

void EventWait::Wake() {
  if (connection_fd_ < 0) return;  // SDL_PushEvent has woken SDL's wait
#ifdef VURNU_HAVE_X11
  const char wake = 1;
  // A full pipe is readable already.
  [[maybe_unused]] const ssize_t ignored = write(wake_pipe_[1], &wake, 1);
#endif
}

bool EventWait::Wait(int timeout_ms) {
  if (connection_fd_ < 0) {
    if (timeout_ms < 0) return SDL_WaitEvent(nullptr) == 1;
    SDL_WaitEventTimeout(nullptr, timeout_ms);
    return true;
  }
#ifdef VURNU_HAVE_X11
  // Takes in what the connection has brought, which Xlib may hold read already; poll() then
  // waits only for more.
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
  pollfd fds[2] = {{connection_fd_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}};
  if (poll(fds, 2, timeout_ms) < 0 && errno != EINTR) return false;
  if (fds[1].revents != 0) {
    char drained[64];
    while (read(wake_pipe_[0], drained, sizeof drained) > 0) {
    }
  }
#endif
  return true;
}

}  // namespace vurnu::frontend
