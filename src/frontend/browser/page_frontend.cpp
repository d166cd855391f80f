// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_frontend.h"

#include "frontend/browser/page_keys.h"

namespace vurnu::frontend {

PageFrontend::PageFrontend(machine::Machine& machine, std::uint32_t sample_rate_hz)
    : machine_(machine),
      audio_(machine, sample_rate_hz),
      host_([this] { audio_.OnSoundStarted(); }) {}

int PageFrontend::Run(machine::Machine& machine, const std::function<int()>& game) {
  machine.SetHostWaits(&host_);
  machine.SetInteractiveKeys(true);
  return game();
}

void PageFrontend::PressKey(std::string_view code, std::string_view key, HostModifiers modifiers) {
  // A key into a full buffer is dropped with the keyboard's beep, as on the PC.
  for (const machine::BiosKey typed : KeysOfKeyDown(code, key, modifiers)) machine_.PushKey(typed);
}

void PageFrontend::TypeText(std::string_view utf8) {
  for (const machine::BiosKey typed : KeysOfTypedText(utf8)) machine_.PushKey(typed);
}

std::size_t PageFrontend::RenderAudio(std::span<float> out) {
  return audio_.Render(out, [this] { return host_.game_woken(); });
}

}  // namespace vurnu::frontend
