// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/display_loss.h"

#ifdef VURNU_HAVE_X11_IO_EXIT_HANDLER
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdlib>
#endif

namespace vurnu::frontend {

#ifdef VURNU_HAVE_X11_IO_EXIT_HANDLER
namespace {

// Xlib's handlers carry no pointer to the watch: it is here while it watches.
std::atomic<const std::function<void()>*> watch_on_lost{nullptr};
std::atomic<bool> loss_reported{false};
XIOErrorHandler previous_io_error_handler = nullptr;

// Returning lets Xlib go on to the display's exit handler.
int LetExitHandlerDecide(Display* /*display*/) {
  return 0;
}

void ReportLoss(Display* /*display*/, void* /*user_data*/) {
  const std::function<void()>* on_lost = watch_on_lost.load();
  if (on_lost == nullptr) std::exit(1);  // what Xlib's own exit handler does
  if (!loss_reported.exchange(true)) (*on_lost)();
}

}  // namespace

DisplayLossWatch::DisplayLossWatch(SDL_Window* window, std::function<void()> on_lost)
    : on_lost_(std::move(on_lost)) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  loss_reported = false;
  watch_on_lost = &on_lost_;
  XSetIOErrorExitHandler(info.info.x11.display, ReportLoss, nullptr);
  previous_io_error_handler = XSetIOErrorHandler(LetExitHandlerDecide);
  watching_ = true;
}

DisplayLossWatch::~DisplayLossWatch() {
  if (!watching_) return;
  XSetIOErrorHandler(previous_io_error_handler);
  watch_on_lost = nullptr;
}

#else

DisplayLossWatch::DisplayLossWatch(SDL_Window* /*window*/, std::function<void()> on_lost)
    : on_lost_(std::move(on_lost)) {}

DisplayLossWatch::~DisplayLossWatch() = default;

#endif

}  // namespace vurnu::frontend
