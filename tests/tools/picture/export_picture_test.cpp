// SPDX-License-Identifier: GPL-2.0-or-later
#include "export_picture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "picture_pair.h"
#include "test_pictures.h"
#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

using testing::ScratchDirectory;

// Checks the reading of a palette and image pair into a screen, and the errors when that fails.
// The tests write the files by hand into a scratch directory, so number forms, short images and
// cut files can be set up exactly. LoadGamePicture takes the good pairs, and ExportError turns a
// failed ExportPicture into text that can be compared.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  // Binary mode keeps CR LF and NUL bytes as given, and the temporary stream closes the file
  // before the next statement reads it.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ExportError(const std::filesystem::path& base, const std::filesystem::path& png) {
  try {
    ExportPicture(base, png);
  } catch (const ToolError& error) {
    return error.what();
  }
  return "no error";
}

TEST(ExportPictureTest, ReadsThePaletteAsTheGameDoes) {
  ScratchDirectory directory;
  // Commas, spaces, radix and decimal forms, and entries outside 0-63 that the DAC cuts down.
  std::string text = "64, 127 -1\r\n&H3F,2.5\r\n6.3E1\r\n";
  // Six numbers are in the text already, so these bring it to 768, three for each of 256 colours.
  for (int i = 6; i < 768; ++i) text += "1\r\n";
  WriteText(directory / "pic.pal", text);
  WriteImageFile(directory / "pic.kuv", std::vector<std::uint8_t>(kScreenPixels, 3));

  const IndexedPicture screen = LoadGamePicture(directory / "pic");
  const std::array<std::uint8_t, 7> first = {0, 63, 63, 63, 2, 63, 1};
  EXPECT_TRUE(std::equal(first.begin(), first.end(), screen.dac_palette.begin()));
  EXPECT_EQ(screen.pixels, std::vector<std::uint8_t>(kScreenPixels, 3));
}

TEST(ExportPictureTest, AShortImageLeavesTheRestAsTheModeSwitchDoes) {
  ScratchDirectory directory;
  std::string palette;
  for (int i = 0; i < 768; ++i) palette += "0\r\n";
  WriteText(directory / "pic.pal", palette);
  // A header of 32,000 bytes: only the top 100 rows.
  std::string image("\xFD\x00\xA0\x00\x00\x00\x7D", 7);
  image.append(32000, '\x09');
  WriteText(directory / "pic.kuv", image);

  const IndexedPicture screen = LoadGamePicture(directory / "pic");
  // The 32,000 bytes fill pixels 0 to 31999, so 32000 is the first untouched one.
  EXPECT_EQ(screen.pixels[31999], 9);
  EXPECT_EQ(screen.pixels[32000], 0);
}

TEST(ExportPictureTest, GameErrorsNameTheFileAndTheNumber) {
  ScratchDirectory directory;
  const std::filesystem::path base = directory / "pic";
  const std::filesystem::path png = directory / "out.png";
  EXPECT_EQ(ExportError(base, png),
            (directory / "pic.pal").string() + ": error 53 (File not found)");

  WriteText(directory / "pic.pal", "1\r\n2\r\n");
  EXPECT_EQ(ExportError(base, png),
            (directory / "pic.pal").string() + ": error 62 (Input past end of file)");

  std::string palette;
  for (int i = 0; i < 768; ++i) palette += "0\r\n";
  WriteText(directory / "pic.pal", palette);
  EXPECT_EQ(ExportError(base, png),
            (directory / "pic.kuv").string() + ": error 53 (File not found)");

  // The length 7 keeps the NUL bytes, at the first of which a plain C string would end. The header
  // declares 0xFA00, or 64,000, bytes, but five follow.
  WriteText(directory / "pic.kuv", std::string("\xFD\x00\xA0\x00\x00\x00\xFA", 7) + "short");
  EXPECT_EQ(ExportError(base, png),
            (directory / "pic.kuv").string() + ": error 54 (Bad file mode)");
  // ExportPicture loads before it writes, so none of the failed calls has made the PNG.
  EXPECT_FALSE(std::filesystem::exists(png));
}

}  // namespace
}  // namespace vurnu::picture_tool
