// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/png_file.h"

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "frontend/output/replaced_file.h"

namespace vurnu::frontend {
namespace {

// libpng reports an error by longjmp: its text is kept here, so that ours is the only line
// said about it (libpng's own handlers would print theirs on standard error too).
struct EncodeSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t>* out = nullptr;
  char error[200] = "";
  ~EncodeSession() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void OnPngError(png_structp png, png_const_charp message) {
  auto* session = static_cast<EncodeSession*>(png_get_error_ptr(png));
  std::snprintf(session->error, sizeof session->error, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* session = static_cast<EncodeSession*>(png_get_io_ptr(png));
  session->out->insert(session->out->end(), data, data + length);
}

void NoFlush(png_structp /*png*/) {}

png_color PngColour(std::uint32_t argb) {
  return {static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
          static_cast<png_byte>(argb)};
}

int BitsPerPixel(const IndexedScreen& screen) {
  switch (screen.palette_argb.size()) {
    case 16:
      return 4;
    case 256:
      return 8;
    default:
      return 24;
  }
}

void PackRow(const IndexedScreen& screen, int y, int bits_per_pixel, std::vector<png_byte>& row) {
  const std::uint8_t* source = screen.row(y);
  const auto width = static_cast<std::size_t>(screen.width_px);
  switch (bits_per_pixel) {
    case 4:
      // Two pixels a byte, the left one in the high nibble.
      for (std::size_t x = 0; x < width; x += 2) {
        const int right = x + 1 < width ? source[x + 1] & 15 : 0;
        row[x / 2] = static_cast<png_byte>(((source[x] & 15) << 4) | right);
      }
      return;
    case 8:
      std::memcpy(row.data(), source, width);
      return;
    default:
      for (std::size_t x = 0; x < width; ++x) {
        const png_color colour =
            PngColour(screen.palette_argb[source[x] % screen.palette_argb.size()]);
        row[x * 3] = colour.red;
        row[x * 3 + 1] = colour.green;
        row[x * 3 + 2] = colour.blue;
      }
      return;
  }
}

// The setjmp frame holds no C++ object of its own, so a longjmp out of libpng skips no
// destructor; `palette` and `row` belong to the caller.
bool Encode(EncodeSession& session, const IndexedScreen& screen, PngCompression compression,
            std::vector<png_color>& palette, std::vector<png_byte>& row) {
  if (setjmp(png_jmpbuf(session.png))) return false;
  png_set_write_fn(session.png, &session, AppendBytes, NoFlush);
  if (compression == PngCompression::kFastest) {
    png_set_filter(session.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(session.png, Z_BEST_SPEED);
  }
  const auto width = static_cast<png_uint_32>(screen.width_px);
  const auto height = static_cast<png_uint_32>(screen.height_px);
  const int bits_per_pixel = BitsPerPixel(screen);
  if (bits_per_pixel == 24) {
    png_set_IHDR(session.png, session.info, width, height, 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  } else {
    png_set_IHDR(session.png, session.info, width, height, bits_per_pixel, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(session.png, session.info, palette.data(), static_cast<int>(palette.size()));
  }
  png_write_info(session.png, session.info);
  for (int y = 0; y < screen.height_px; ++y) {
    PackRow(screen, y, bits_per_pixel, row);
    png_write_row(session.png, row.data());
  }
  png_write_end(session.png, nullptr);
  return true;
}

}  // namespace

std::string EncodePng(const IndexedScreen& screen, PngCompression compression,
                      std::vector<std::uint8_t>& png) {
  png.clear();
  EncodeSession session;
  session.out = &png;
  session.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &session, OnPngError, OnPngWarning);
  if (session.png) session.info = png_create_info_struct(session.png);
  if (!session.png || !session.info) return "out of memory for the PNG writer";
  std::vector<png_color> palette;
  if (BitsPerPixel(screen) != 24) {
    for (const std::uint32_t argb : screen.palette_argb) palette.push_back(PngColour(argb));
  }
  // Room for the widest row: three bytes a pixel.
  std::vector<png_byte> row(static_cast<std::size_t>(screen.width_px) * 3);
  if (!Encode(session, screen, compression, palette, row)) {
    return session.error[0] != '\0' ? session.error : "the PNG could not be made";
  }
  return {};
}

std::string WritePngFile(const std::filesystem::path& path, const IndexedScreen& screen,
                         PngCompression compression) {
  std::vector<std::uint8_t> png;
  const std::string problem = EncodePng(screen, compression, png);
  if (!problem.empty()) return path.string() + ": " + problem;
  return ReplaceFile(path, png);
}

}  // namespace vurnu::frontend
