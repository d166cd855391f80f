// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/window_frontend.h"

#include <SDL.h>

#include <atomic>
#include <exception>
#include <thread>

#include "frontend/frame/host_frame.h"
#include "frontend/game_thread.h"
#include "frontend/window/key_mapping.h"
#include "frontend/window/sdl_screen.h"

namespace vurnu::frontend {
namespace {

// SDL video and events stay on the calling (main) thread; the game runs on its own thread
// and wakes the event loop with user events. The loop sleeps in SDL_WaitEvent, so a game
// waiting for a key costs nothing.
class WindowFrontend : public Frontend, public machine::ScreenObserver {
 public:
  WindowFrontend(machine::Machine& machine, std::unique_ptr<SdlScreen> screen,
                 Uint32 first_event_type)
      : machine_(machine),
        screen_(std::move(screen)),
        redraw_event_(first_event_type),
        game_finished_event_(first_event_type + 1) {}

  int Run(machine::Machine& machine, const std::function<int()>& game) override;

  // Game thread: at most one redraw waits in the queue at a time.
  void OnScreenChanged() override {
    if (!redraw_pending_.exchange(true)) PushUserEvent(redraw_event_);
  }

 private:
  void PushUserEvent(Uint32 type);
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event);
  void HandleTextInput(const SDL_TextInputEvent& event);
  void PushKey(machine::BiosKey key);
  void DrawIfChanged();

  machine::Machine& machine_;
  std::unique_ptr<SdlScreen> screen_;
  const Uint32 redraw_event_;
  const Uint32 game_finished_event_;
  std::atomic<bool> redraw_pending_{false};

  HostFrame frame_;
  bool frame_drawn_ = false;
  std::uint64_t drawn_generation_ = 0;

  // A key event that typed a key of its own swallows the text the system may send for it
  // (Alt with a letter, for one) until the next key goes down.
  bool swallow_text_ = false;
  std::uint8_t text_scan_code_ = 0;
};

void WindowFrontend::PushUserEvent(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  // A full queue only delays the event; the loop must not miss the game's end.
  while (SDL_PushEvent(&event) < 0) SDL_Delay(1);
}

int WindowFrontend::Run(machine::Machine& machine, const std::function<int()>& game) {
  machine.SetInteractiveKeys(true);
  machine.screen().AddObserver(this);
  DrawIfChanged();

  GameThread game_thread(game, [this] { PushUserEvent(game_finished_event_); });
  while (!game_thread.finished()) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) {
      // Without events the run cannot be driven: end it in order.
      machine_.RequestEnd();
      break;
    }
    HandleEvent(event);
  }
  return game_thread.Join();
}

void WindowFrontend::HandleEvent(const SDL_Event& event) {
  if (event.type == redraw_event_) {
    redraw_pending_ = false;  // before reading the screen, so a later change queues again
    DrawIfChanged();
    return;
  }
  switch (event.type) {
    case SDL_QUIT:
      // The game ends in order through its closing steps; the loop runs until it has.
      machine_.RequestEnd();
      break;
    case SDL_WINDOWEVENT:
      HandleWindowEvent(event.window);
      break;
    case SDL_KEYDOWN:
      HandleKeyDown(event.key);
      break;
    case SDL_TEXTINPUT:
      HandleTextInput(event.text);
      break;
    case SDL_RENDER_TARGETS_RESET:
      screen_->Present();
      break;
    case SDL_RENDER_DEVICE_RESET:
      screen_->DropTextures();
      if (frame_drawn_) screen_->ShowFrame(frame_);
      break;
    default:
      break;
  }
}

void WindowFrontend::HandleWindowEvent(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE:
      machine_.RequestEnd();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESTORED:
      screen_->Present();
      break;
    default:
      break;
  }
}

void WindowFrontend::HandleKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& keysym = event.keysym;
  const KeyModifiers modifiers = ModifiersFromSdl(keysym.mod);
  const bool enter =
      keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && modifiers.alt && !modifiers.ctrl && !modifiers.shift) {
    if (event.repeat == 0) screen_->ToggleFullscreen();
    swallow_text_ = true;
    return;
  }
  if (const auto key = MapKeyEvent(keysym.scancode, keysym.sym, modifiers)) {
    PushKey(*key);
    swallow_text_ = true;
    return;
  }
  swallow_text_ = false;
  text_scan_code_ = PcScanCodeAt(keysym.scancode);
}

void WindowFrontend::HandleTextInput(const SDL_TextInputEvent& event) {
  if (swallow_text_) return;
  for (const machine::BiosKey key : MapTextInput(event.text, text_scan_code_)) PushKey(key);
}

void WindowFrontend::PushKey(machine::BiosKey key) {
  // A full buffer drops the key, as the PC's does.
  machine_.PushKey(key);
}

void WindowFrontend::DrawIfChanged() {
  const std::uint64_t generation = machine_.screen().generation();
  if (frame_drawn_ && generation == drawn_generation_) return;
  machine_.screen().Read([&](const machine::VideoState& video) { RenderHostFrame(video, frame_); });
  drawn_generation_ = generation;
  frame_drawn_ = true;
  screen_->ShowFrame(frame_);
}

}  // namespace

bool WindowDisplayAvailable() {
  std::string reason;
  if (!InitSdlVideo(reason)) return false;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

std::unique_ptr<Frontend> OpenWindowFrontend(machine::Machine& machine,
                                             const WindowOptions& options, std::string& reason) {
  std::unique_ptr<SdlScreen> screen = SdlScreen::Open(options, reason);
  if (!screen) return nullptr;
  const Uint32 first_event_type = SDL_RegisterEvents(2);
  if (first_event_type == static_cast<Uint32>(-1)) {
    reason = "cannot open a window: no SDL user events left";
    return nullptr;
  }
  return std::make_unique<WindowFrontend>(machine, std::move(screen), first_event_type);
}

}  // namespace vurnu::frontend
