// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/frontend_choice.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "app/startup_error.h"
#include "frontend/headless/headless_frontend.h"
#include "frontend/terminal/terminal_frontend.h"
#include "frontend/text/text_frontend.h"
#ifdef VURNU_HAVE_WINDOW
#include "frontend/window/window_frontend.h"
#endif

namespace vurnu::app {
namespace {

// What to do when the window cannot open.
constexpr const char* kTerminalInstead = "; --video=terminal plays in the terminal instead";

// A terminal that cannot place the cursor (TERM dumb or unset: an editor's shell, a serial
// line, a screen reader's console) gets the game's text as plain lines.
VideoChoice TerminalKind() {
  const char* term = std::getenv("TERM");
  const bool dumb = term == nullptr || *term == '\0' || std::string_view(term) == "dumb";
  return dumb ? VideoChoice::kText : VideoChoice::kTerminal;
}

// Where the game is shown without a window: the terminal when standard output is one (in
// plain lines when it is a dumb one), else nowhere.
VideoChoice VideoWithoutWindow() {
  return ::isatty(STDOUT_FILENO) ? TerminalKind() : VideoChoice::kNone;
}

}  // namespace

VideoChoice ChooseVideo(VideoChoice asked) {
#ifdef VURNU_HAVE_WINDOW
  if (asked == VideoChoice::kDefault && frontend::WindowDisplayAvailable()) {
    return VideoChoice::kWindow;
  }
#else
  if (asked == VideoChoice::kWindow) {
    throw StartupError{"R6101",
                       std::string("--video=window: this build has no window") + kTerminalInstead};
  }
#endif
  if (asked != VideoChoice::kDefault) return asked;
  return VideoWithoutWindow();
}

std::unique_ptr<frontend::Frontend> OpenFrontend(
    VideoChoice& video, const Options& options, machine::Machine& machine,
    [[maybe_unused]] std::function<void()> finish_outputs) {
  std::string reason;
  std::string warning;  // for the front-end that plays instead
  std::unique_ptr<frontend::Frontend> opened;
#ifdef VURNU_HAVE_WINDOW
  if (video == VideoChoice::kWindow) {
    opened = frontend::OpenWindowFrontend(
        machine,
        {options.scale, options.fullscreen, options.scaling == ScalingChoice::kInteger,
         std::move(finish_outputs)},
        reason);
    if (!opened && options.video == VideoChoice::kWindow) {
      throw StartupError{"R6104", "--video=window: " + reason + kTerminalInstead};
    }
    if (!opened) {
      video = VideoWithoutWindow();
      warning = "vurnu: " + reason +
                (video == VideoChoice::kNone ? "; playing without a screen"
                                             : "; playing in the terminal");
      std::cerr << warning << '\n';
    }
  }
#endif
  if (video == VideoChoice::kText) {
    // Redirected standard input is the game's own, read byte by byte as the keyboard.
    const bool read_keys = !options.keys_file && !machine.streams().input_redirected();
    opened = frontend::OpenTextFrontend(machine, {read_keys, options.language});
#ifdef _WIN32
    if (!opened && options.video == VideoChoice::kText) {
      throw StartupError{"R6105",
                         "--video=text: this build cannot play in the console; "
                         "--video=window plays in a window"};
    }
#endif
  }
  if (video == VideoChoice::kTerminal) {
    opened = frontend::OpenTerminalFrontend(reason);
    if (!opened && options.video == VideoChoice::kTerminal) {
      throw StartupError{"R6105", "--video=terminal: " + reason};
    }
  }
  if (!opened) {
    video = VideoChoice::kNone;
    opened = std::make_unique<frontend::HeadlessFrontend>();
  }
  if (!warning.empty()) opened->ShowWarning(warning);
  return opened;
}

}  // namespace vurnu::app
