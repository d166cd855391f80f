// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_pair.h"

#include <cerrno>
#include <cstring>
#include <span>
#include <string>
#include <system_error>

#include "frontend/output/replaced_file.h"
#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void Check(const std::string& problem) {
  if (!problem.empty()) throw ToolError("cannot write " + problem);
}

void AppendWord(std::string& bytes, std::uint16_t word) {
  bytes.push_back(static_cast<char>(word & 0xFF));
  bytes.push_back(static_cast<char>(word >> 8));
}

}  // namespace

std::filesystem::path PaletteFileOf(const std::filesystem::path& base) {
  return std::filesystem::path(base) += ".pal";
}

std::filesystem::path ImageFileOf(const std::filesystem::path& base) {
  return std::filesystem::path(base) += ".kuv";
}

std::string PaletteFileBytes(const std::array<std::uint8_t, kPaletteNumbers>& dac_palette) {
  std::string text;
  for (std::uint8_t component : dac_palette) {
    text += std::to_string(component & 63);
    text += "\r\n";
  }
  return text;
}

std::string ImageFileBytes(const std::vector<std::uint8_t>& pixels) {
  constexpr std::uint8_t kBsaveType = 0xFD;
  constexpr std::uint16_t kVideoSegment = 0xA000;
  std::string bytes;
  bytes.reserve(7 + kScreenPixels);
  bytes.push_back(static_cast<char>(kBsaveType));
  AppendWord(bytes, kVideoSegment);
  AppendWord(bytes, 0);
  AppendWord(bytes, static_cast<std::uint16_t>(kScreenPixels));
  bytes.append(pixels.begin(), pixels.end());
  return bytes;
}

void WritePaletteFile(const std::filesystem::path& path,
                      const std::array<std::uint8_t, kPaletteNumbers>& dac_palette) {
  Check(frontend::ReplaceFile(path, BytesOf(PaletteFileBytes(dac_palette))));
}

void WriteImageFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels) {
  Check(frontend::ReplaceFile(path, BytesOf(ImageFileBytes(pixels))));
}

void WritePicturePair(const std::filesystem::path& base, const IndexedPicture& picture) {
  const std::filesystem::path palette_path = PaletteFileOf(base);
  const std::filesystem::path image_path = ImageFileOf(base);
  // Both written whole before either name changes; a directory at a name is found before
  // anything moves, since the rename would refuse it only after the other file took its name.
  frontend::StagedFile palette;
  frontend::StagedFile image;
  Check(palette.Write(palette_path, BytesOf(PaletteFileBytes(picture.dac_palette))));
  Check(image.Write(image_path, BytesOf(ImageFileBytes(picture.pixels))));
  for (const std::filesystem::path& path : {image_path, palette_path}) {
    std::error_code error;
    if (std::filesystem::is_directory(std::filesystem::symlink_status(path, error))) {
      throw ToolError("cannot write " + path.string() + ": " + std::strerror(EISDIR));
    }
  }
  Check(image.PutInPlace());
  Check(palette.PutInPlace());
}

}  // namespace vurnu::picture_tool
