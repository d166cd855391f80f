// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/sdl_screen.h"

#include <algorithm>

#include "frontend/frame/presentation_layout.h"
#include "frontend/quiet_standard_error.h"
#include "frontend/window/display_loss.h"
#include "frontend/window/renderer_choice.h"
#include "frontend/window/window_frontend.h"
#include "frontend/window/window_icon.h"
#include "frontend/window/window_manager.h"

namespace vurnu::frontend {
namespace {

// Opens the game's window and draws the game's frames in it, scaled to fit on a black ground. Open
// brings up SDL's video, window and renderer in that order and undoes them if a step fails;
// afterwards the SdlScreen owns them. ShowFrame copies the changed rows into a source texture, and
// Present draws that texture in one or two scaling passes, so the picture can be redrawn without a
// new frame. Fullscreen is left to the window manager where it takes the request, and otherwise
// imitated with a borderless window.
constexpr const char* kWindowTitle = "Vurnujen talo";
constexpr int kBaseWidth = 640;
constexpr int kBaseHeight = 480;

// A scale asked for by the user is taken as it is, even if the window then exceeds the display.
// Otherwise the usable area of display 0 decides: 1920x1040 is passed on as 1856x976. If the area
// cannot be read, the scale is 1.
int InitialScale(const WindowOptions& options) {
  if (options.scale > 0) return options.scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  // Leave room for the window's frame and title bar.
  constexpr int kDecorationAllowance = 64;
  return FittingWindowScale(usable.w - kDecorationAllowance, usable.h - kDecorationAllowance);
}

SDL_Texture* CreateTexture(SDL_Renderer* renderer, int access, int width_px, int height_px,
                           SDL_ScaleMode scale_mode) {
  // The hint is read when a texture is made; the explicit mode settles it either way.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY,
              scale_mode == SDL_ScaleModeNearest ? "nearest" : "linear");
  SDL_Texture* texture =
      SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, width_px, height_px);
  if (texture != nullptr) SDL_SetTextureScaleMode(texture, scale_mode);
  return texture;
}

}  // namespace

namespace {

// Started by KeepSdlVideo, not yet taken over. Main thread only, as SDL's video is.
bool video_kept = false;

}  // namespace

bool KeepSdlVideo(std::string& reason) {
  if (video_kept) return true;
  video_kept = InitSdlVideo(reason);
  return video_kept;
}

bool InitSdlVideo(std::string& reason, std::function<void()> finish_outputs) {
  if (video_kept) {
    video_kept = false;
    EndOnDisplayLossWhileOpening(std::move(finish_outputs));
    return true;
  }
  // Signals are the application's to watch; a text game lets the screen saver run.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // Without an X or Wayland display there is nothing to probe (SDL's probing would only print
  // its own complaints), unless a driver was asked for by name.
  if (SDL_getenv("DISPLAY") == nullptr && SDL_getenv("WAYLAND_DISPLAY") == nullptr &&
      SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    reason = "cannot open a window: no display";
    return false;
  }
  EndOnDisplayLossWhileOpening(std::move(finish_outputs));
  {
    // libwayland's "XDG_RUNTIME_DIR is invalid or not set", say: the reason comes from SDL.
    const QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      reason = std::string("cannot open a window: ") + SDL_GetError();
      return false;
    }
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool shows_nothing = driver != nullptr && (SDL_strcasecmp(driver, "offscreen") == 0 ||
                                                   SDL_strcasecmp(driver, "dummy") == 0);
  if (shows_nothing && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reason = "cannot open a window: no display";
    return false;
  }
  if (SDL_GetNumVideoDisplays() < 1) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    reason = "cannot open a window: no display";
    return false;
  }
  return true;
}

std::unique_ptr<SdlScreen> SdlScreen::Open(const WindowOptions& options,
                                           const std::optional<WindowState>& remembered,
                                           std::string& reason) {
  if (!InitSdlVideo(reason, options.finish_outputs_if_lost_while_opening)) return nullptr;
  // A size asked for on the command line wins over the one remembered.
  const int scale = InitialScale(options);
  WindowState start{kBaseWidth * scale, kBaseHeight * scale, options.fullscreen};
  if (options.scale == 0 && remembered) {
    start = *remembered;
    start.fullscreen = start.fullscreen || options.fullscreen;
  }
  // Hidden until it is fullscreen where asked, so it never shows at the wrong size.
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
  SDL_Window* window = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, start.width, start.height, flags);
  if (window == nullptr) {
    reason = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_SetWindowMinimumSize(window, kBaseWidth / 2, kBaseHeight / 2);
  SetWindowIcon(window);
  ChooseRenderer(window);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (renderer == nullptr) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer == nullptr) {
    reason = std::string("cannot draw in the window: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  SDL_StartTextInput();
  std::unique_ptr<SdlScreen> screen(new SdlScreen(window, renderer, options.integer_scaling));
  screen->NoteWindowSize();
  if (start.fullscreen) screen->ToggleFullscreen();
  SDL_ShowWindow(window);
  screen->Present();
  return screen;
}

SdlScreen::SdlScreen(SDL_Window* window, SDL_Renderer* renderer, bool integer_scaling)
    : window_(window),
      renderer_(renderer),
      render_targets_supported_(SDL_RenderTargetSupported(renderer) == SDL_TRUE),
      integer_scaling_(integer_scaling) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    max_texture_width_px_ = info.max_texture_width;
    max_texture_height_px_ = info.max_texture_height;
  }
  Present();  // black until the game draws
}

// The order matters: textures belong to the renderer and the renderer to the window, so they go in
// that order, with the video subsystem last.
SdlScreen::~SdlScreen() {
  DropTextures();
  SDL_StopTextInput();
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void SdlScreen::DropTextures() {
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  if (intermediate_ != nullptr) SDL_DestroyTexture(intermediate_);
  source_ = intermediate_ = nullptr;
  source_width_px_ = source_height_px_ = 0;
  intermediate_width_px_ = intermediate_height_px_ = 0;
}

// A new texture has no defined contents, so ShowFrame must fill it whole. After a failure the
// pointer is null and the size 0, and the next call tries again.
bool SdlScreen::EnsureSourceTexture(int width_px, int height_px) {
  if (source_ != nullptr && width_px == source_width_px_ && height_px == source_height_px_) {
    return true;
  }
  if (source_ != nullptr) SDL_DestroyTexture(source_);
  source_ = CreateTexture(renderer_, SDL_TEXTUREACCESS_STREAMING, width_px, height_px,
                          SDL_ScaleModeNearest);
  source_width_px_ = source_ != nullptr ? width_px : 0;
  source_height_px_ = source_ != nullptr ? height_px : 0;
  return source_ != nullptr;
}

// Needs SDL_TEXTUREACCESS_TARGET because Present renders into it. Its size follows the integer
// scale, so resizing the window can replace it; nullptr makes Present fall back to one pass.
SDL_Texture* SdlScreen::EnsureIntermediateTexture(int width_px, int height_px) {
  if (intermediate_ != nullptr && width_px == intermediate_width_px_ &&
      height_px == intermediate_height_px_) {
    return intermediate_;
  }
  if (intermediate_ != nullptr) SDL_DestroyTexture(intermediate_);
  intermediate_ =
      CreateTexture(renderer_, SDL_TEXTUREACCESS_TARGET, width_px, height_px, SDL_ScaleModeLinear);
  intermediate_width_px_ = intermediate_ != nullptr ? width_px : 0;
  intermediate_height_px_ = intermediate_ != nullptr ? height_px : 0;
  return intermediate_;
}

void SdlScreen::ShowFrame(const HostFrame& frame, const std::vector<RowSpan>& changed) {
  if (frame.width_px <= 0 || frame.height_px <= 0) return;
  // Must be worked out before EnsureSourceTexture, which updates the stored size and would make a
  // new texture look like an old one.
  const bool had_texture = source_ != nullptr && frame.width_px == source_width_px_ &&
                           frame.height_px == source_height_px_;
  if (!EnsureSourceTexture(frame.width_px, frame.height_px)) return;
  // The pitch is in bytes, while the row offset below counts pixels: at width 640 the pitch is
  // 2560, and row 16 starts at element 10240.
  const int pitch = frame.width_px * static_cast<int>(sizeof(std::uint32_t));
  if (!had_texture) {
    SDL_UpdateTexture(source_, nullptr, frame.argb.data(), pitch);
  } else {
    for (const RowSpan& rows : changed) {
      const SDL_Rect area{0, rows.first_row, frame.width_px, rows.row_count};
      SDL_UpdateTexture(source_, &area,
                        frame.argb.data() + static_cast<std::size_t>(rows.first_row) *
                                                static_cast<std::size_t>(frame.width_px),
                        pitch);
    }
  }
  Present();
}

void SdlScreen::Present() {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  if (source_ != nullptr) {
    int output_w = 0;
    int output_h = 0;
    SDL_GetRendererOutputSize(renderer_, &output_w, &output_h);
    PresentationLayout layout =
        integer_scaling_
            ? PlanIntegerPresentation(source_width_px_, source_height_px_, output_w, output_h)
            : PlanPresentation(source_width_px_, source_height_px_, output_w, output_h);
    // Keep the whole-multiple stage within what the renderer can hold (whole multiples alone
    // are drawn in one pass, without it).
    while (!integer_scaling_ && layout.integer_scale > 1 && max_texture_width_px_ > 0 &&
           (layout.intermediate_width_px > max_texture_width_px_ ||
            layout.intermediate_height_px > max_texture_height_px_)) {
      --layout.integer_scale;
      layout.intermediate_width_px = source_width_px_ * layout.integer_scale;
      layout.intermediate_height_px = source_height_px_ * layout.integer_scale;
    }
    const SDL_Rect picture{layout.picture.x, layout.picture.y, layout.picture.width_px,
                           layout.picture.height_px};
    const bool whole_multiple = layout.picture.width_px == layout.intermediate_width_px &&
                                layout.picture.height_px == layout.intermediate_height_px;
    SDL_Texture* intermediate =
        render_targets_supported_ && !whole_multiple && layout.integer_scale > 1
            ? EnsureIntermediateTexture(layout.intermediate_width_px, layout.intermediate_height_px)
            : nullptr;
    if (intermediate != nullptr && SDL_SetRenderTarget(renderer_, intermediate) == 0) {
      SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, source_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, intermediate, nullptr, &picture);
    } else {
      // One pass. A picture that is a whole multiple of the mode's pixels is nearest-neighbour
      // all the way; with a whole multiple of 1 the linear stage reads the mode's pixels
      // themselves. (A renderer without render targets stays nearest-neighbour.)
      const bool linear = !whole_multiple && layout.integer_scale == 1;
      SDL_SetTextureScaleMode(source_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
      SDL_RenderCopy(renderer_, source_, nullptr, &picture);
    }
  }
  SDL_RenderPresent(renderer_);
}

bool SdlScreen::Fullscreen() const {
  return own_fullscreen_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlScreen::NoteWindowSize() {
  if (Fullscreen()) return;
  SDL_GetWindowSize(window_, &windowed_width_, &windowed_height_);
}

WindowState SdlScreen::State() const {
  return {windowed_width_, windowed_height_, Fullscreen()};
}

void SdlScreen::ToggleFullscreen() {
  // own_fullscreen_ is tested first so that the borderless form is left the way it was entered,
  // whatever the window manager answers now.
  if (own_fullscreen_ || !WindowManagerTakesFullscreen(window_)) {
    ToggleOwnFullscreen();
    return;
  }
  const bool fullscreen = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlScreen::ToggleOwnFullscreen() {
  if (own_fullscreen_) {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    own_fullscreen_ = false;
    return;
  }
  const int display = SDL_GetWindowDisplayIndex(window_);
  SDL_Rect bounds;
  // Nothing has been changed yet, so a failure leaves the window as it was. These are the full
  // bounds, panels included, and their origin may be nonzero on a second display.
  if (SDL_GetDisplayBounds(display < 0 ? 0 : display, &bounds) != 0) return;
  // The geometry is saved before the border, position and size change, or leaving fullscreen would
  // restore the fullscreen size.
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, bounds.x, bounds.y);
  SDL_SetWindowSize(window_, bounds.w, bounds.h);
  SDL_RaiseWindow(window_);
  own_fullscreen_ = true;
}

}  // namespace vurnu::frontend
