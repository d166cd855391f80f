// SPDX-License-Identifier: GPL-2.0-or-later
#include "import_picture.h"

#include <map>
#include <tuple>

#include "dac_colours.h"
#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

// Turns a decoded PNG into a screen of colour numbers with a 6-bit palette and writes it as a pair
// of files. ImportPicture passes the size check into the PNG reader; PictureFromPng checks again,
// for callers that bring their own PngPicture, and takes either the indices as they are or a
// numbering built from the colours. A wrong size or too many colours is thrown as ToolError before
// the first file is written.
constexpr std::size_t kMostColours = 256;

void PutColour(IndexedPicture& picture, std::size_t index, const Rgb8& colour) {
  picture.dac_palette[3 * index] = SixBitsOf(colour.red);
  picture.dac_palette[3 * index + 1] = SixBitsOf(colour.green);
  picture.dac_palette[3 * index + 2] = SixBitsOf(colour.blue);
}

void TakeIndexed(const PngPicture& png, IndexedPicture& picture) {
  // Entries past 256 are dropped; those the PNG lacks keep the palette's initial values.
  for (std::size_t i = 0; i < png.palette.size() && i < kMostColours; ++i) {
    PutColour(picture, i, png.palette[i]);
  }
  picture.pixels = png.indices;
}

void TakeTrueColour(const PngPicture& png, const std::string& name, IndexedPicture& picture) {
  auto key = [](const Rgb8& c) { return std::tuple(c.red, c.green, c.blue); };
  std::map<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>, std::uint8_t> index_of;
  std::size_t colour_count = 0;
  for (const Rgb8& colour : png.colours) {
    if (index_of.contains(key(colour))) continue;
    if (colour_count < kMostColours) {
      PutColour(picture, colour_count, colour);
      index_of[key(colour)] = static_cast<std::uint8_t>(colour_count);
    } else {
      // Past the limit the number is a filler that no pixel gets; the entry is there so that a
      // repeated colour isn't counted twice.
      index_of[key(colour)] = 0;
    }
    ++colour_count;
  }
  // Checked after the loop, so the message gives the full count, and before the pixels are
  // numbered.
  if (colour_count > kMostColours) {
    throw ToolError(name + " has " + std::to_string(colour_count) +
                    " colours; at most 256 fit - reduce it first, e.g. with pngquant 256");
  }
  for (std::size_t i = 0; i < png.colours.size(); ++i) {
    picture.pixels[i] = index_of.at(key(png.colours[i]));
  }
}

}  // namespace

void RequireScreenSize(std::uint32_t width_px, std::uint32_t height_px, const std::string& name) {
  if (width_px != kScreenWidthPx || height_px != kScreenHeightPx) {
    throw ToolError(name + " is " + std::to_string(width_px) + "x" + std::to_string(height_px) +
                    " pixels; the title picture must be 320x200");
  }
}

IndexedPicture PictureFromPng(const PngPicture& png, const std::string& name) {
  RequireScreenSize(png.width_px, png.height_px, name);
  IndexedPicture picture;
  if (png.indexed) {
    TakeIndexed(png, picture);
  } else {
    TakeTrueColour(png, name, picture);
  }
  return picture;
}

void ImportPicture(const std::filesystem::path& png_path, const std::filesystem::path& base) {
  const std::string name = png_path.string();
  // Refused on its declared size, before its pixels take any memory.
  const PngPicture png =
      ReadPngFile(png_path, [&](std::uint32_t width_px, std::uint32_t height_px) {
        RequireScreenSize(width_px, height_px, name);
      });
  const IndexedPicture picture = PictureFromPng(png, name);
  WritePicturePair(base, picture);
}

}  // namespace vurnu::picture_tool
