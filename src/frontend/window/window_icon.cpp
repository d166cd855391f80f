// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/window_icon.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "window_icon_png.h"

namespace vurnu::frontend {

void SetWindowIcon(SDL_Window* window) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_memory(&image, kWindowIconPng, kWindowIconPngBytes) == 0) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0) {
    png_image_free(&image);
    return;
  }
  const int width_px = static_cast<int>(image.width);
  const int height_px = static_cast<int>(image.height);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width_px, height_px, 32,
                                                            width_px * 4, SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);  // SDL keeps a copy
  SDL_FreeSurface(surface);
}

}  // namespace vurnu::frontend
