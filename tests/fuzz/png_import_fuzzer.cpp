// SPDX-License-Identifier: GPL-2.0-or-later
// A PNG file of any bytes, imported as the title picture: it becomes a full 320x200 screen of
// at most 256 colours, or it is refused with a reason naming it. A declared size other than
// the picture's is refused before the pixels take any memory (libFuzzer's memory limit would
// catch a file that declares gigapixels).
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "fuzz_check.h"
#include "import_picture.h"
#include "png_file.h"
#include "tool_error.h"

namespace {

namespace tool = vurnu::picture_tool;

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;  // fmemopen takes no empty buffer
  // fmemopen reads the buffer in place; it takes a non-const pointer for all its modes.
  std::unique_ptr<std::FILE, FileCloser> file(
      fmemopen(const_cast<std::uint8_t*>(data), size, "rb"));
  FUZZ_CHECK(file != nullptr);
  const std::string name = "fuzzed.png";
  bool size_checked = false;
  try {
    const tool::PngPicture png =
        tool::ReadPng(file.get(), name, [&](std::uint32_t width_px, std::uint32_t height_px) {
          size_checked = true;
          tool::RequireScreenSize(width_px, height_px, name);
        });
    FUZZ_CHECK(size_checked);
    FUZZ_CHECK(png.width_px == tool::kScreenWidthPx && png.height_px == tool::kScreenHeightPx);
    FUZZ_CHECK((png.indexed ? png.indices.size() : png.colours.size()) == tool::kScreenPixels);
    const tool::IndexedPicture picture = tool::PictureFromPng(png, name);
    FUZZ_CHECK(picture.pixels.size() == tool::kScreenPixels);
    for (std::uint8_t level : picture.dac_palette) FUZZ_CHECK(level <= 63);
  } catch (const tool::ToolError& error) {
    FUZZ_CHECK(std::string(error.what()).starts_with(name));  // a reason naming the file
  }
  return 0;
}
