// SPDX-License-Identifier: GPL-2.0-or-later
#include "export_picture.h"

#include <string>

#include "app/native_host_files.h"
#include "console/error_messages.h"
#include "console/program_stop.h"
#include "dac_colours.h"
#include "picture/call_sites.h"
#include "picture/palette_file.h"
#include "picture/show_picture.h"
#include "png_file.h"
#include "tool_error.h"

namespace vurnu::picture_tool {

IndexedPicture LoadGamePicture(const std::filesystem::path& base) {
  const std::filesystem::path palette_path = PaletteFileOf(base);
  const std::filesystem::path image_path = ImageFileOf(base);
  picture::LoadedPicture loaded;
  app::NativeHostFiles host_files;
  try {
    loaded = picture::LoadPictureFiles(host_files, palette_path, image_path);
  } catch (const console::ProgramStop& stop) {
    // The image file is opened only after the palette file has been read and closed, so the
    // call site tells which of the two failed.
    const bool image_failed = stop.site.offset == picture::kLoadImageFileSite.offset;
    throw ToolError((image_failed ? image_path : palette_path).string() + ": error " +
                    std::to_string(stop.error_number) + " (" +
                    std::string(console::ErrorMessage(stop.error_number)) + ")");
  }
  IndexedPicture screen;
  for (std::size_t i = 0; i < kPaletteNumbers; ++i) {
    screen.dac_palette[i] = picture::DacComponentOf(loaded.palette_table[i]);
  }
  screen.pixels.assign(loaded.segment_a000.begin(), loaded.segment_a000.begin() + kScreenPixels);
  return screen;
}

void ExportPicture(const std::filesystem::path& base, const std::filesystem::path& png_path) {
  // Throws before the PNG is touched, so a failed load leaves no output.
  const IndexedPicture screen = LoadGamePicture(base);
  std::array<Rgb8, 256> palette{};
  for (std::size_t c = 0; c < palette.size(); ++c) {
    // Colour c has its red, green and blue at 3c, 3c + 1 and 3c + 2: colour 2 is at 6, 7 and 8. A
    // stored 32 becomes (32 * 255 + 31) / 63 = 130.
    palette[c] = {EightBitsOf(screen.dac_palette[3 * c]),
                  EightBitsOf(screen.dac_palette[3 * c + 1]),
                  EightBitsOf(screen.dac_palette[3 * c + 2])};
  }
  WriteIndexedPngFile(png_path, kScreenWidthPx, kScreenHeightPx, screen.pixels, palette);
}

}  // namespace vurnu::picture_tool
