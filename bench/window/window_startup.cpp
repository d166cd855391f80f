// SPDX-License-Identifier: GPL-2.0-or-later
// Start-up of a windowed program under X, as a whole process: starts COMMAND, waits for the
// first top-level window whose name starts with NAME (or that has no name yet) to be mapped and
// then for its first frame (the window's pixels read back once it is viewable), and then, after the
// program has settled, reads its resident memory and thread count from /proc. Ends the program with
// SIGTERM.
//
// Usage: vurnu_window_startup --name=PREFIX [--settle-ms=MS] -- COMMAND [ARGS...]
// CLI11 comes before Xlib, whose macros (Status, Bool, ...) would break its code.
#include <CLI/CLI.hpp>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// clang-format on
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// "VmRSS" and "Threads" of /proc/PID/status, in kB and threads.
void ReadProcessFigures(pid_t pid, long& rss_kb, long& threads) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) rss_kb = std::stol(line.substr(6));
    if (line.rfind("Threads:", 0) == 0) threads = std::stol(line.substr(8));
  }
}

// A window with no name yet counts (some programs name theirs only once it is shown); one
// named otherwise does not.
bool NameStartsWith(Display* display, Window window, const std::string& prefix) {
  char* name = nullptr;
  if (XFetchName(display, window, &name) == 0 || name == nullptr) return true;
  const bool match = std::string(name).rfind(prefix, 0) == 0;
  XFree(name);
  return match;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Time to a program's first window frame, and its memory and threads"};
  std::string prefix;
  int settle_ms = 2000;
  std::vector<std::string> command;
  cli.add_option("--name", prefix, "the start of the window's name")->required();
  cli.add_option("--settle-ms", settle_ms, "how long after the first frame to read the figures");
  cli.add_option("command", command, "the program and its arguments")->required();
  CLI11_PARSE(cli, argc, argv);

  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "cannot open the X display\n";
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> arguments;
    for (std::string& argument : command) arguments.push_back(argument.data());
    arguments.push_back(nullptr);
    execvp(arguments[0], arguments.data());
    _exit(127);
  }

  double mapped_ms = -1;
  Window window = 0;
  const int x_fd = ConnectionNumber(display);
  while (window == 0 && MsSince(start) < 20000) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect &&
          NameStartsWith(display, event.xmap.window, prefix)) {
        window = event.xmap.window;
        mapped_ms = MsSince(start);
      }
    }
    if (window == 0) {
      pollfd fd{x_fd, POLLIN, 0};
      poll(&fd, 1, 100);
    }
  }
  if (window == 0) {
    std::cerr << "no window named " << prefix << "... was mapped\n";
    kill(pid, SIGKILL);
    return 1;
  }
  // The first frame: the window's pixels can be read back (it is viewable and drawn into).
  XWindowAttributes attributes{};
  double frame_ms = -1;
  while (MsSince(start) < 20000) {
    if (XGetWindowAttributes(display, window, &attributes) != 0 &&
        attributes.map_state == IsViewable) {
      XImage* image = XGetImage(display, window, 0, 0, 1, 1, AllPlanes, ZPixmap);
      if (image != nullptr) {
        XDestroyImage(image);
        frame_ms = MsSince(start);
        break;
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  long rss_kb = 0;
  long threads = 0;
  ReadProcessFigures(pid, rss_kb, threads);
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
  std::printf("window mapped %.1f ms, first frame %.1f ms, after %d ms: RSS %.1f MB, %ld threads\n",
              mapped_ms, frame_ms, settle_ms, static_cast<double>(rss_kb) / 1024.0, threads);
  XCloseDisplay(display);
  return 0;
}
