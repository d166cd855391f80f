// SPDX-License-Identifier: GPL-2.0-or-later
// The SDL window and renderer: shows the mode's own pixels in a 4:3 area, sharp and
// letterboxed. Used only on the thread that opened it (SDL video belongs to the main thread).
#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "frontend/frame/host_frame.h"
#include "frontend/window/window_state.h"

namespace vurnu::frontend {

struct WindowOptions;

// Starts SDL's video on a real display. SDL falls back to drivers that show nothing
// ("offscreen", "dummy") when no display is there; those count as none unless SDL_VIDEODRIVER
// asks for them. False and a one-line reason when there is no display. A display lost meanwhile
// runs `finish_outputs` and ends the process (display_loss.h).
bool InitSdlVideo(std::string& reason, std::function<void()> finish_outputs = {});
// InitSdlVideo, once, for the next InitSdlVideo to take over instead of starting it again.
bool KeepSdlVideo(std::string& reason);

class SdlScreen {
 public:
  // nullptr and a one-line reason when SDL has no display or the window cannot be made. The
  // window takes the `remembered` size and fullscreen state unless the options ask for a size.
  static std::unique_ptr<SdlScreen> Open(const WindowOptions& options,
                                         const std::optional<WindowState>& remembered,
                                         std::string& reason);
  ~SdlScreen();
  SdlScreen(const SdlScreen&) = delete;
  SdlScreen& operator=(const SdlScreen&) = delete;

  // Takes a new picture and shows it, uploading only the rows in `changed` (every row when the
  // picture's size changed or the renderer lost its textures).
  void ShowFrame(const HostFrame& frame, const std::vector<RowSpan>& changed);
  // Shows the last picture again, laid out for the current window size.
  void Present();
  // After the renderer lost its textures: the caller shows the frame again.
  void DropTextures();
  // Desktop fullscreen and back: by the window manager where one takes it, else by the window
  // itself (borderless, over the whole display).
  void ToggleFullscreen();

  SDL_Window* window() const { return window_; }
  // The window's size changed: kept as the size to come back to, unless it is fullscreen now.
  void NoteWindowSize();
  // What the next run's window should take over.
  WindowState State() const;

 private:
  SdlScreen(SDL_Window* window, SDL_Renderer* renderer, bool integer_scaling);
  void ToggleOwnFullscreen();
  bool Fullscreen() const;
  bool EnsureSourceTexture(int width_px, int height_px);
  SDL_Texture* EnsureIntermediateTexture(int width_px, int height_px);

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  bool render_targets_supported_;
  const bool integer_scaling_;
  int max_texture_width_px_ = 0;
  int max_texture_height_px_ = 0;
  SDL_Texture* source_ = nullptr;
  int source_width_px_ = 0;
  int source_height_px_ = 0;
  SDL_Texture* intermediate_ = nullptr;
  int intermediate_width_px_ = 0;
  int intermediate_height_px_ = 0;
  // Fullscreen made without a window manager, and the window's place before it.
  bool own_fullscreen_ = false;
  SDL_Rect windowed_{};
  // The window's last size while it was not fullscreen, in points.
  int windowed_width_ = 0;
  int windowed_height_ = 0;
};

}  // namespace vurnu::frontend
