// SPDX-License-Identifier: GPL-2.0-or-later
// The browser front-end: the game in a web page, on the page's one thread. The page draws the
// screen on its canvas, plays the speaker through Web Audio and types its keys; the game runs
// until it waits and then suspends into the page (page_host.h), whose events (keys, the audio
// output asking for samples) run meanwhile and wake it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "frontend/browser/page_audio.h"
#include "frontend/browser/page_host.h"
#include "frontend/browser/page_screen.h"
#include "frontend/frontend.h"
#include "frontend/keys/typed_keys.h"

namespace vurnu::frontend {

class PageFrontend : public Frontend {
 public:
  PageFrontend(machine::Machine& machine, std::uint32_t sample_rate_hz);

  // Runs the game until it ends; the game suspends into the page at every wait meanwhile.
  int Run(machine::Machine& machine, const std::function<int()>& game) override;
  console::ConsoleObserver* console_observer() override { return &host_; }

  // The page's events, while the game is suspended.
  void PressKey(std::string_view code, std::string_view key, HostModifiers modifiers);
  void TypeText(std::string_view utf8);
  // The screen's changes since the last call (PageScreen::TakeChanges).
  bool TakeScreen() { return screen_.TakeChanges(machine_.screen()); }
  const PageScreen& screen() const { return screen_; }
  PageScreen& screen() { return screen_; }
  std::size_t RenderAudio(std::span<float> out);
  bool audio_idle() const { return audio_.idle(); }

 private:
  machine::Machine& machine_;
  PageAudio audio_;
  PageHost host_;
  PageScreen screen_;
};

}  // namespace vurnu::frontend
