// SPDX-License-Identifier: GPL-2.0-or-later
#include "test_pictures.h"

#include <png.h>
#include <zlib.h>

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace vurnu::picture_tool::testing {

// Provides the scratch directories, pixel patterns and PNG files that the tests work on. The
// directory name joins two random numbers so that tests running side by side keep apart, and the
// destructor removes the whole tree. WriteRgbPng goes through libpng, while WritePngDeclaringSize
// assembles its chunks by hand, through PutChunk and PutWord, so that the header can promise more
// pixels than follow.
ScratchDirectory::ScratchDirectory() {
  std::random_device random;
  path_ = std::filesystem::temp_directory_path() /
          ("vurnu-picture-tool-test-" + std::to_string(random()) + std::to_string(random()));
  std::filesystem::create_directories(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // Taking an error code keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

namespace {

void PutWord(std::string& bytes, std::uint32_t word) {
  // High byte first, as PNG wants it: 20000 is 0x4E20 and becomes 00 00 4E 20.
  for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(static_cast<char>(word >> shift));
}

void PutChunk(std::string& bytes, const char* type, const std::string& data) {
  // The length counts the data alone, but the CRC below covers the type and the data.
  PutWord(bytes, static_cast<std::uint32_t>(data.size()));
  const std::string typed = type + data;
  bytes += typed;
  PutWord(bytes, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(typed.data()),
                                                  static_cast<uInt>(typed.size()))));
}

}  // namespace

void WritePngDeclaringSize(const std::filesystem::path& path, std::uint32_t width_px,
                           std::uint32_t height_px) {
  std::string header;
  PutWord(header, width_px);
  PutWord(header, height_px);
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, no interlace
  // The first row's filter byte and one pixel, compressed.
  const Bytef row[4] = {0, 1, 2, 3};
  Bytef packed[64];
  uLongf packed_bytes = sizeof packed;
  compress(packed, &packed_bytes, row, sizeof row);

  std::string bytes = "\x89PNG\r\n\x1a\n";
  PutChunk(bytes, "IHDR", header);
  PutChunk(bytes, "IDAT", std::string(reinterpret_cast<const char*>(packed), packed_bytes));
  PutChunk(bytes, "IEND", "");
  std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::uint8_t> MixedIndices() {
  std::vector<std::uint8_t> indices(kScreenPixels);
  for (std::size_t y = 0; y < kScreenHeightPx; ++y) {
    for (std::size_t x = 0; x < kScreenWidthPx; ++x) {
      // The cast keeps the sum modulo 256: x = 100, y = 50 gives 700 + 650 + 0 = 1350, stored as
      // 70. Row 0 alone reaches all 256 numbers, since 7 is odd and the row is 320 wide.
      indices[y * kScreenWidthPx + x] = static_cast<std::uint8_t>(x * 7 + y * 13 + (x * y) % 5);
    }
  }
  return indices;
}

std::array<Rgb8, 256> MixedPalette() {
  std::array<Rgb8, 256> palette{};
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Red equals the index, so no two entries are the same; entry 3 is 3, 122, 238.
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
  // The vector is handed over as raw bytes, so Rgb8 must stay three bytes in the order red, green,
  // blue.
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
