// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_host.h"

#include <emscripten.h>

namespace vurnu::frontend {
namespace {

// clang-format off
EM_ASYNC_JS(void, SuspendIntoPage, (int waiting_for, double timeout_ms), {
  await Module.pageHost.suspend(["key", "player", "pause"][waiting_for], timeout_ms);
});
EM_JS(void, WakeInPage, (), {
  Module.pageHost.wake();
});
EM_JS(void, StartSoundInPage, (), {
  Module.pageHost.soundStarted();
});
EM_JS(void, TellPageInputWaitBegins, (), {
  Module.pageHost.inputWaitBegins();
});
// clang-format on

}  // namespace

void PageHost::Suspend(machine::WaitKind waiting_for,
                       std::optional<std::chrono::milliseconds> timeout) {
  static_assert(static_cast<int>(machine::WaitKind::kKey) == 0 &&
                static_cast<int>(machine::WaitKind::kPlayer) == 1 &&
                static_cast<int>(machine::WaitKind::kPause) == 2);
  if (!woken_) {
    suspended_ = true;
    SuspendIntoPage(static_cast<int>(waiting_for),
                    timeout ? static_cast<double>(timeout->count()) : -1.0);
    suspended_ = false;
  }
  woken_ = false;
}

void PageHost::Wake() {
  // A wake-up before the game suspends (a tick the game ran itself) is kept for the next
  // Suspend(), which then returns at once.
  if (woken_) return;
  woken_ = true;
  if (suspended_) WakeInPage();
}

void PageHost::SoundStarted() {
  on_sound_started_();
  StartSoundInPage();
}

void PageHost::OnInputWaitBegins() {
  TellPageInputWaitBegins();
}

}  // namespace vurnu::frontend
