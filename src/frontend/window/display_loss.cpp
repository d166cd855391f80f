// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/display_loss.h"

#ifdef VURNU_HAVE_X11_IO_EXIT_HANDLER
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#endif

namespace vurnu::frontend {

#ifdef VURNU_HAVE_X11_IO_EXIT_HANDLER
namespace {

constexpr std::string_view kDisplayLost = "the connection to the display was lost";
constexpr std::string_view kWindowDestroyed = "the window was destroyed by another program";

// Xlib's handlers carry no pointer to the watch: it is here while it watches.
std::atomic<const std::function<void(std::string_view)>*> watch_on_lost{nullptr};
std::atomic<bool> loss_reported{false};
std::atomic<unsigned long> watched_window{0};
std::atomic<Display*> watched_display{nullptr};
// Set at the first I/O error on any connection, from whichever thread met it.
std::atomic<bool> connection_lost{false};
// Once the run is over: a loss is no longer the run's to report.
std::atomic<bool> run_over{false};
// While the window is being taken down, the process's exit code; -1 before.
std::atomic<int> exit_code_while_taking_down{-1};
XIOErrorHandler previous_io_error_handler = nullptr;
// Main thread only, as SDL's video and every Xlib handler it meets.
std::function<void()> finish_outputs_while_opening;
bool opening = false;
// Standard error as it was before SDL's set-up, which may point it at /dev/null meanwhile.
int standard_error_fd = -1;

void ReportLoss(std::string_view what) {
  if (run_over) return;
  const std::function<void(std::string_view)>* on_lost = watch_on_lost.load();
  if (on_lost != nullptr && !loss_reported.exchange(true)) (*on_lost)(what);
}

int OnIoError(Display* /*display*/) {
  connection_lost = true;
  if (const int exit_code = exit_code_while_taking_down.load(); exit_code >= 0) {
    // Inside SDL's taking down, which would wait on the connection forever: the run's files
    // are complete, only what waits in the standard streams is left to go out.
    std::cout.flush();
    std::fflush(nullptr);
    ::_exit(exit_code);
  }
  if (opening) {
    // Inside SDL's set-up, which must not be returned into (see display_loss.h).
    if (standard_error_fd >= 0) ::dup2(standard_error_fd, STDERR_FILENO);
    if (finish_outputs_while_opening) finish_outputs_while_opening();
    std::cerr << "vurnu: " << kDisplayLost << " while the window was being made; ending the run"
              << std::endl;
    ::_exit(0);
  }
  return 0;  // lets Xlib go on to the display's exit handler
}

void OnIoErrorExit(Display* /*display*/, void* /*user_data*/) {
  if (watch_on_lost.load() == nullptr) std::exit(1);  // what Xlib's own exit handler does
  ReportLoss(kDisplayLost);
}

// Called from inside Xlib, which holds the display: records and returns, asking nothing of it.
// Only a request that named the window tells of its loss; any other error is left unsaid, as
// the requests that SDL expects to fail are.
int OnXError(Display* /*display*/, XErrorEvent* error) {
  if (error->resourceid == watched_window) ReportLoss(kWindowDestroyed);
  return 0;
}

}  // namespace

void EndOnDisplayLossWhileOpening(std::function<void()> finish_outputs) {
  finish_outputs_while_opening = std::move(finish_outputs);
  opening = true;
  if (standard_error_fd < 0) standard_error_fd = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
  XSetIOErrorHandler(OnIoError);
}

DisplayLossWatch::DisplayLossWatch(SDL_Window* window,
                                   std::function<void(std::string_view what)> on_lost)
    : on_lost_(std::move(on_lost)) {
  opening = false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  loss_reported = false;
  watched_window = info.info.x11.window;  // as the renderer left it: OpenGL may make a new one
  watched_display = info.info.x11.display;
  watch_on_lost = &on_lost_;
  XSetIOErrorExitHandler(info.info.x11.display, OnIoErrorExit, nullptr);
  previous_io_error_handler = XSetIOErrorHandler(OnIoError);
  // Kept for the rest of the process: SDL's own handlers, set around a few calls, put it back.
  XSetErrorHandler(OnXError);
  // The window's DestroyNotify reaches the loop as SDL's system event.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  watching_ = true;
}

DisplayLossWatch::~DisplayLossWatch() {
  if (!watching_) return;
  XSetIOErrorHandler(previous_io_error_handler);
  watch_on_lost = nullptr;
}

bool DisplayLossWatch::BeginTakingDown(int exit_code) {
  if (!watching_) return true;
  run_over = true;
  // A round trip: a server that has gone is found here, where the handlers still return.
  if (!connection_lost) XSync(watched_display.load(), False);
  if (connection_lost) return false;
  exit_code_while_taking_down = exit_code;
  return true;
}

void DisplayLossWatch::See(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg == nullptr) return;
  const SDL_SysWMmsg& message = *event.syswm.msg;
  if (message.subsystem != SDL_SYSWM_X11) return;
  const XEvent& x_event = message.msg.x11.event;
  if (x_event.type == DestroyNotify && x_event.xdestroywindow.window == watched_window) {
    ReportLoss(kWindowDestroyed);
  }
}

#else

void EndOnDisplayLossWhileOpening(std::function<void()> /*finish_outputs*/) {}

DisplayLossWatch::DisplayLossWatch(SDL_Window* /*window*/,
                                   std::function<void(std::string_view what)> on_lost)
    : on_lost_(std::move(on_lost)) {}

DisplayLossWatch::~DisplayLossWatch() = default;

void DisplayLossWatch::See(const SDL_Event& /*event*/) {}

bool DisplayLossWatch::BeginTakingDown(int /*exit_code*/) {
  return true;
}

#endif

}  // namespace vurnu::frontend
