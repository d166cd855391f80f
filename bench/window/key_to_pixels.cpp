// SPDX-License-Identifier: GPL-2.0-or-later
// Key press to changed pixels in an X11 window: presses a key through XTest, then polls a
// horizontal strip of the window with XGetImage until it changes, and again until it has stayed
// still for a while. The first change is when the player sees something happen; the last is
// when the whole answer to the key stands on the screen.
//
// Usage: vurnu_key_to_pixels --window=ID --key=KEYSYM [--shift] [--presses=N]
//                            [--strip=TOP:BOTTOM] [--settle-ms=MS]
// CLI11 comes before Xlib, whose macros (Status, Bool, ...) would break its code.
#include <CLI/CLI.hpp>
// clang-format off
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
// clang-format on

#include <chrono>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <random>
#include <thread>
#include <vector>

#include "latency_summary.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Strip {
  int y = 0;
  unsigned width = 0;
  unsigned height = 0;
};

// The pixels of the strip, as the server holds them now; empty when the window is gone.
std::vector<char> GrabStrip(Display* display, Window window, const Strip& strip) {
  XImage* image =
      XGetImage(display, window, 0, strip.y, strip.width, strip.height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  const auto bytes = static_cast<std::size_t>(image->bytes_per_line) * image->height;
  std::vector<char> pixels(image->data, image->data + bytes);
  XDestroyImage(image);
  return pixels;
}

struct PressTiming {
  bool changed = false;
  double first_change_ms = 0;
  double last_change_ms = 0;
};

// Presses and releases the key, then watches the strip until it has been still for `settle`.
PressTiming TimeOnePress(Display* display, Window window, const Strip& strip, KeyCode key,
                         std::chrono::milliseconds settle, std::chrono::milliseconds give_up) {
  std::vector<char> shown = GrabStrip(display, window, strip);
  PressTiming timing;
  const Clock::time_point pressed = Clock::now();
  XTestFakeKeyEvent(display, key, True, CurrentTime);
  XTestFakeKeyEvent(display, key, False, CurrentTime);
  XFlush(display);
  Clock::time_point last_change = pressed;
  for (;;) {
    std::vector<char> now = GrabStrip(display, window, strip);
    if (now.empty()) break;
    const Clock::time_point seen = Clock::now();
    if (now != shown) {
      const double ms = std::chrono::duration<double, std::milli>(seen - pressed).count();
      if (!timing.changed) timing.first_change_ms = ms;
      timing.changed = true;
      timing.last_change_ms = ms;
      last_change = seen;
      shown = std::move(now);
    }
    if (timing.changed && seen - last_change >= settle) break;
    if (!timing.changed && seen - pressed >= give_up) break;
  }
  return timing;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Key press to changed pixels in an X11 window, under XTest"};
  std::string window_id;
  std::string key_name;
  bool shift = false;
  int presses = 90;
  std::string strip_fractions = "0.75:0.95";
  int settle_ms = 150;
  bool each = false;
  cli.add_option("--window", window_id, "the X window's id (decimal or 0x hex)")->required();
  cli.add_option("--key", key_name, "the X keysym to press, such as t or space")->required();
  cli.add_flag("--shift", shift, "hold Shift for the whole run (T rather than t)");
  cli.add_option("--presses", presses, "how many key presses to time")->check(CLI::PositiveNumber);
  cli.add_option("--strip", strip_fractions,
                 "the rows polled, as fractions of the window's height, TOP:BOTTOM");
  cli.add_option("--settle-ms", settle_ms, "how long the strip must stay still after a change");
  cli.add_flag("--each", each, "print every press's timing");
  CLI11_PARSE(cli, argc, argv);

  double top = 0;
  double bottom = 0;
  if (std::sscanf(strip_fractions.c_str(), "%lf:%lf", &top, &bottom) != 2 || top < 0 ||
      bottom > 1 || bottom <= top) {
    std::cerr << "--strip must be TOP:BOTTOM with 0 <= TOP < BOTTOM <= 1\n";
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::cerr << "cannot open the X display\n";
    return 1;
  }
  int event_base = 0;
  int error_base = 0;
  int major = 0;
  int minor = 0;
  if (!XTestQueryExtension(display, &event_base, &error_base, &major, &minor)) {
    std::cerr << "the X server has no XTest extension\n";
    return 1;
  }
  const Window window = std::strtoul(window_id.c_str(), nullptr, 0);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) {
    std::cerr << "no window " << window_id << '\n';
    return 1;
  }
  const KeyCode key = XKeysymToKeycode(display, XStringToKeysym(key_name.c_str()));
  const KeyCode shift_key = XKeysymToKeycode(display, XStringToKeysym("Shift_L"));
  if (key == 0) {
    std::cerr << "no key for the keysym " << key_name << '\n';
    return 1;
  }
  const Strip strip{static_cast<int>(top * attributes.height),
                    static_cast<unsigned>(attributes.width),
                    static_cast<unsigned>((bottom - top) * attributes.height)};
  if (shift) XTestFakeKeyEvent(display, shift_key, True, CurrentTime);
  XSync(display, False);

  // A random pause between presses, so they do not keep step with any timer of the program.
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> pause_ms(20, 80);
  std::vector<double> first_ms;
  std::vector<double> last_ms;
  int unchanged = 0;
  for (int press = 1; press <= presses; ++press) {
    const PressTiming timing = TimeOnePress(
        display, window, strip, key, std::chrono::milliseconds(settle_ms), std::chrono::seconds(3));
    if (!timing.changed) {
      ++unchanged;
    } else {
      first_ms.push_back(timing.first_change_ms);
      last_ms.push_back(timing.last_change_ms);
    }
    if (each) {
      std::printf("press %d: first %.2f ms, last %.2f ms%s\n", press, timing.first_change_ms,
                  timing.last_change_ms, timing.changed ? "" : " (no change)");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms(random)));
  }
  if (shift) XTestFakeKeyEvent(display, shift_key, False, CurrentTime);
  XSync(display, False);
  XCloseDisplay(display);

  std::cout << vurnu::bench::FormatSummary("first change", vurnu::bench::Summarize(first_ms))
            << '\n'
            << vurnu::bench::FormatSummary("last change ", vurnu::bench::Summarize(last_ms))
            << '\n';
  if (unchanged > 0) std::cout << unchanged << " presses changed nothing within 3 s\n";
  return unchanged > 0 ? 1 : 0;
}
