// SPDX-License-Identifier: GPL-2.0-or-later
#include "test_pictures.h"

#include <png.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vurnu::picture_tool::testing {

ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("vurnu-picture-tool-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::uint8_t> MixedIndices() {
  std::vector<std::uint8_t> indices(kScreenPixels);
  for (std::size_t y = 0; y < kScreenHeightPx; ++y) {
    for (std::size_t x = 0; x < kScreenWidthPx; ++x) {
      indices[y * kScreenWidthPx + x] = static_cast<std::uint8_t>(x * 7 + y * 13 + (x * y) % 5);
    }
  }
  return indices;
}

std::array<Rgb8, 256> MixedPalette() {
  std::array<Rgb8, 256> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>((i * 37 + 11) % 256),
                  static_cast<std::uint8_t>(255 - (i * 91) % 256)};
  }
  return palette;
}

void WriteRgbPng(const std::filesystem::path& path, std::uint32_t width_px, std::uint32_t height_px,
                 const std::vector<Rgb8>& colours) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width_px;
  image.height = height_px;
  image.format = PNG_FORMAT_RGB;
  if (!png_image_write_to_file(&image, path.c_str(), 0, colours.data(), 0, nullptr)) {
    throw std::runtime_error(std::string("cannot write test PNG: ") + image.message);
  }
}

std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

}  // namespace vurnu::picture_tool::testing
