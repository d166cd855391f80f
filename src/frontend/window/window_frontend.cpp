// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/window_frontend.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <optional>
#include <thread>

#include "console/console_events.h"
#include "frontend/frame/host_frame.h"
#include "frontend/frame/indexed_screen.h"
#include "frontend/frame/screen_copy.h"
#include "frontend/frame/screen_watch.h"
#include "frontend/game_thread.h"
#include "frontend/keys/typed_keys.h"
#include "frontend/keys/volume_keys.h"
#include "frontend/window/display_loss.h"
#include "frontend/window/event_wait.h"
#include "frontend/window/key_mapping.h"
#include "frontend/window/screenshot.h"
#include "frontend/window/sdl_screen.h"
#include "frontend/window/window_state.h"
#include "frontend/window/xdg_folders.h"

namespace vurnu::frontend {
namespace {

using SteadyClock = std::chrono::steady_clock;

// A change is shown once the game begins to wait for input, or once the screen has been still
// this long, so a room printed line by line reaches the window as one picture.
constexpr auto kStillBeforeDrawing = std::chrono::milliseconds(3);
// A screen that keeps changing is still shown this often.
constexpr auto kLongestUnshownChange = std::chrono::milliseconds(16);

// SDL video and events stay on the calling (main) thread; the game runs on its own thread
// and wakes the event loop with user events. The loop sleeps in EventWait (with a time-out
// only while a change waits to be shown), so a game waiting for a key costs nothing. When the
// display goes away (display_loss.h), the loop ends and leaves the end of the run to the game.
class WindowFrontend : public Frontend,
                       public machine::ScreenObserver,
                       public console::ConsoleObserver {
 public:
  WindowFrontend(machine::Machine& machine, std::unique_ptr<SdlScreen> screen,
                 Uint32 first_event_type, std::optional<std::filesystem::path> state_file,
                 std::optional<WindowState> remembered)
      : machine_(machine),
        state_file_(std::move(state_file)),
        remembered_(remembered),
        changed_event_(first_event_type),
        wait_began_event_(first_event_type + 1),
        game_finished_event_(first_event_type + 2),
        display_watch_(screen->window(), [this](std::string_view what) { OnDisplayLost(what); }),
        event_wait_(screen->window()),
        screen_(std::move(screen)) {}
  ~WindowFrontend() override {
    // A display that has gone has nothing to give back, and SDL would only wait on it.
    if (display_lost_ || !display_watch_.BeginTakingDown(exit_code_)) {
      static_cast<void>(screen_.release());
    }
  }

  int Run(machine::Machine& machine, const std::function<int()>& game) override;
  console::ConsoleObserver* console_observer() override { return this; }
  void EndsWith(int exit_code) override { exit_code_ = exit_code; }

  // Game thread. At most one event of each kind waits in the queue at a time.
  void OnScreenChanged() override {
    last_change_ = SteadyClock::now().time_since_epoch().count();
    if (!change_pending_.exchange(true)) PushUserEvent(changed_event_);
  }
  void OnInputWaitBegins() override {
    if (change_pending_ && !wait_began_pending_.exchange(true)) PushUserEvent(wait_began_event_);
  }
  // A typed key's echo is drawn as soon as the line input waits for the next one, as a room is
  // once its key loop begins, not after the screen has been still for a while.
  void OnKeyAwaited() override { OnInputWaitBegins(); }

 private:
  void PushUserEvent(Uint32 type);
  // The window's size and fullscreen state, for the next run.
  void RememberWindow();
  // Inside the SDL call that met the loss, which then returns.
  void OnDisplayLost(std::string_view what);
  // How long a change that waits to be shown may still wait; nothing when none waits.
  std::optional<int> MsBeforeDrawing() const;
  void HandleEvent(const SDL_Event& event);
  void HandleWindowEvent(const SDL_WindowEvent& event);
  void HandleKeyDown(const SDL_KeyboardEvent& event);
  void HandleTextInput(const SDL_TextInputEvent& event);
  void PushKey(machine::BiosKey key);
  void DrawIfChanged();
  // The screen as it stands, in its own pixels, into the screenshot folder.
  void TakeScreenshot();

  machine::Machine& machine_;
  const std::optional<std::filesystem::path> state_file_;
  const std::optional<WindowState> remembered_;
  const Uint32 changed_event_;
  const Uint32 wait_began_event_;
  const Uint32 game_finished_event_;
  // Main thread: once the display has gone, the loop no longer touches it.
  bool display_lost_ = false;
  // What the process ends with should the display go while the window is taken down; an
  // internal error's code until the run says.
  int exit_code_ = 255;
  // Before the screen, so that they outlast it.
  DisplayLossWatch display_watch_;
  EventWait event_wait_;
  std::unique_ptr<SdlScreen> screen_;
  std::atomic<bool> change_pending_{false};
  std::atomic<bool> wait_began_pending_{false};
  std::atomic<SteadyClock::rep> last_change_{0};  // since the clock's epoch, in its units

  // Main thread: a change not yet shown, since when.
  std::optional<SteadyClock::time_point> unshown_since_;
  ScreenWatch screen_watch_;
  ScreenCopy screen_copy_;
  HostFrame frame_;
  bool frame_drawn_ = false;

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
  event_wait_.Wake();
}

int WindowFrontend::Run(machine::Machine& machine, const std::function<int()>& game) {
  machine.SetInteractiveKeys(true);
  machine.screen().AddObserver(this);
  DrawIfChanged();

  GameThread game_thread(game, [this] { PushUserEvent(game_finished_event_); });
  while (!game_thread.finished() && !display_lost_) {
    SDL_Event event;
    const std::optional<int> ms_before_drawing = MsBeforeDrawing();
    if (ms_before_drawing == 0) {
      DrawIfChanged();  // first, so that a stream of events cannot hold a change back
    } else if (SDL_PollEvent(&event) == 1) {
      HandleEvent(event);
    } else if (!event_wait_.Wait(ms_before_drawing.value_or(-1))) {
      // Without events the run cannot be driven: end it in order.
      machine_.RequestEnd();
      break;
    }
  }
  const int exit_code = game_thread.Join();
  RememberWindow();
  return exit_code;
}

void WindowFrontend::RememberWindow() {
  if (display_lost_ || !state_file_) return;
  const WindowState state = screen_->State();
  if (state == remembered_) return;  // nothing written when nothing changed
  const std::string problem = WriteWindowState(*state_file_, state);
  if (!problem.empty()) std::cerr << "vurnu: cannot remember the window: " << problem << '\n';
}

void WindowFrontend::OnDisplayLost(std::string_view what) {
  display_lost_ = true;
  std::cerr << "vurnu: " << what << "; ending the run\n";
  machine_.RequestEnd();
}

std::optional<int> WindowFrontend::MsBeforeDrawing() const {
  if (!unshown_since_) return std::nullopt;
  const SteadyClock::time_point last_change{SteadyClock::duration(last_change_.load())};
  const SteadyClock::time_point due =
      std::min(last_change + kStillBeforeDrawing, *unshown_since_ + kLongestUnshownChange);
  const SteadyClock::time_point now = SteadyClock::now();
  if (now >= due) return 0;
  // Whole milliseconds, rounded up: waking early would only come back here.
  return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(due - now).count());
}

void WindowFrontend::HandleEvent(const SDL_Event& event) {
  if (display_lost_) return;  // what came before the loss can no longer be shown
  if (event.type == changed_event_) {
    if (!unshown_since_) unshown_since_ = SteadyClock::now();
    return;
  }
  if (event.type == wait_began_event_) {
    wait_began_pending_ = false;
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
    case SDL_SYSWMEVENT:
      display_watch_.See(event);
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
      if (frame_drawn_) screen_->ShowFrame(frame_, {});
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
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      screen_->NoteWindowSize();
      screen_->Present();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_RESTORED:
      screen_->Present();
      break;
    default:
      break;
  }
}

void WindowFrontend::HandleKeyDown(const SDL_KeyboardEvent& event) {
  const SDL_Keysym& keysym = event.keysym;
  const HostModifiers modifiers = ModifiersFromSdl(keysym.mod);
  const bool enter =
      keysym.scancode == SDL_SCANCODE_RETURN || keysym.scancode == SDL_SCANCODE_KP_ENTER;
  if (enter && modifiers.alt && !modifiers.ctrl && !modifiers.shift) {
    if (event.repeat == 0) screen_->ToggleFullscreen();
    swallow_text_ = true;
    return;
  }
  // Ctrl+F5, as DOSBox takes it: the window's key, never the game's.
  if (keysym.scancode == SDL_SCANCODE_F5 && modifiers.ctrl && !modifiers.alt && !modifiers.shift) {
    if (event.repeat == 0) TakeScreenshot();
    swallow_text_ = true;
    return;
  }
  if (const auto key = MapKeyEvent(keysym.scancode, keysym.sym, modifiers)) {
    // The volume's keys are the window's, never the game's (which would drop them).
    if (const auto volume_key = VolumeKeyOf(*key)) {
      if (volume() != nullptr) ApplyVolumeKey(*volume_key, *volume());
      swallow_text_ = true;
      return;
    }
    PushKey(*key);
    swallow_text_ = true;
    return;
  }
  swallow_text_ = false;
  text_scan_code_ = PcScanCodeAt(keysym.scancode);
}

void WindowFrontend::HandleTextInput(const SDL_TextInputEvent& event) {
  if (swallow_text_) return;
  for (const machine::BiosKey key : KeysOfText(event.text, text_scan_code_)) PushKey(key);
}

void WindowFrontend::PushKey(machine::BiosKey key) {
  // A full buffer drops the key, as the PC's does.
  machine_.PushKey(key);
}

void WindowFrontend::TakeScreenshot() {
  IndexedScreen shot;
  machine_.screen().Read([&](const machine::VideoState& video) { CopyIndexedScreen(video, shot); });
  const std::optional<std::filesystem::path> folder = ScreenshotFolder(ProcessEnvironment);
  if (!folder) {
    std::cerr << "vurnu: no folder for the screenshot (HOME is not set)\n";
    return;
  }
  const ScreenshotResult result = WriteScreenshot(shot, *folder, std::chrono::system_clock::now());
  if (result.error.empty()) {
    std::cerr << "vurnu: screenshot " << result.path.string() << '\n';
  } else {
    std::cerr << "vurnu: cannot write the screenshot: " << result.error << '\n';
  }
}

void WindowFrontend::DrawIfChanged() {
  unshown_since_.reset();
  change_pending_ = false;  // before reading the screen, so a later change queues again
  // Only the copy of what changed is made under the lock; the game may go on drawing while the
  // window converts and uploads it.
  const bool read = screen_watch_.ReadIfChanged(
      machine_.screen(), [&](const machine::VideoState& video) { screen_copy_.TakeChanges(video); },
      /*again=*/!frame_drawn_);
  if (!read) return;
  const std::vector<RowSpan> changed = screen_copy_.ConvertChanges(frame_);
  // A change that left every pixel as it was (a line printed over itself) shows nothing new.
  if (frame_drawn_ && changed.empty()) return;
  frame_drawn_ = true;
  screen_->ShowFrame(frame_, changed);
}

}  // namespace

bool WindowDisplayAvailable() {
  std::string reason;
  // Left running for the window that follows: starting SDL's video twice would cost as much
  // again as the whole window takes to show.
  return KeepSdlVideo(reason);
}

std::unique_ptr<Frontend> OpenWindowFrontend(machine::Machine& machine,
                                             const WindowOptions& options, std::string& reason) {
  const std::optional<std::filesystem::path> state_folder = StateFolder(ProcessEnvironment);
  std::optional<std::filesystem::path> state_file;
  if (state_folder) state_file = *state_folder / kWindowStateFile;
  const std::optional<WindowState> remembered =
      state_file ? ReadWindowState(*state_file) : std::nullopt;
  std::unique_ptr<SdlScreen> screen = SdlScreen::Open(options, remembered, reason);
  if (!screen) return nullptr;
  const Uint32 first_event_type = SDL_RegisterEvents(3);
  if (first_event_type == static_cast<Uint32>(-1)) {
    reason = "cannot open a window: no SDL user events left";
    return nullptr;
  }
  return std::make_unique<WindowFrontend>(machine, std::move(screen), first_event_type,
                                          std::move(state_file), remembered);
}

}  // namespace vurnu::frontend
