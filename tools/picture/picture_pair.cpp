// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture_pair.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (file) file.close();
  if (!file) throw ToolError(path.string() + ": cannot write: " + std::strerror(errno));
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

void WritePaletteFile(const std::filesystem::path& path,
                      const std::array<std::uint8_t, kPaletteNumbers>& dac_palette) {
  std::string text;
  for (std::uint8_t component : dac_palette) {
    text += std::to_string(component & 63);
    text += "\r\n";
  }
  WriteBytes(path, text);
}

void WriteImageFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& pixels) {
  constexpr std::uint8_t kBsaveType = 0xFD;
  constexpr std::uint16_t kVideoSegment = 0xA000;
  std::string bytes;
  bytes.reserve(7 + kScreenPixels);
  bytes.push_back(static_cast<char>(kBsaveType));
  AppendWord(bytes, kVideoSegment);
  AppendWord(bytes, 0);
  AppendWord(bytes, static_cast<std::uint16_t>(kScreenPixels));
  bytes.append(pixels.begin(), pixels.end());
  WriteBytes(path, bytes);
}

}  // namespace vurnu::picture_tool
