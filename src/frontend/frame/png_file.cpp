// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/png_file.h"

#include <png.h>
#include <zlib.h>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vurnu::frontend {
namespace {

FILE* CreateWithoutFollowingLinks(const std::filesystem::path& path) {
#ifdef _WIN32
  // Windows' links need rights a planted one would not have had: an ordinary create.
  return ::_wfopen(path.c_str(), L"wb");
#else
  int fd = -1;
  do {
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) ::close(fd);
  return file;
#endif
}

png_color PngColour(std::uint32_t argb) {
  return {static_cast<png_byte>(argb >> 16), static_cast<png_byte>(argb >> 8),
          static_cast<png_byte>(argb)};
}

// The header and the palette; returns the bits per pixel of a row as written.
int WriteHeader(png_structp png, png_infop info, const IndexedScreen& screen) {
  const auto width = static_cast<png_uint_32>(screen.width_px);
  const auto height = static_cast<png_uint_32>(screen.height_px);
  const std::size_t colours = screen.palette_argb.size();
  if (colours != 16 && colours != 256) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    return 24;
  }
  const int bit_depth = colours == 16 ? 4 : 8;
  png_set_IHDR(png, info, width, height, bit_depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  palette.reserve(colours);
  for (const std::uint32_t argb : screen.palette_argb) palette.push_back(PngColour(argb));
  png_set_PLTE(png, info, palette.data(), static_cast<int>(colours));
  return bit_depth;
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

}  // namespace

std::string WritePngFile(const std::filesystem::path& path, const IndexedScreen& screen) {
  std::unique_ptr<FILE, int (*)(FILE*)> file(CreateWithoutFollowingLinks(path), &std::fclose);
  if (!file && errno == ELOOP)
    return path.string() + ": a symbolic link stands there; not followed";
  if (!file) return path.string() + ": " + std::strerror(errno);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return "out of memory for the PNG writer";
  }
  // Room for the widest row: three bytes a pixel.
  std::vector<png_byte> row(static_cast<std::size_t>(screen.width_px) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return path.string() + ": could not write the PNG";
  }
  png_init_io(png, file.get());
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_compression_level(png, Z_BEST_SPEED);
  const int bits_per_pixel = WriteHeader(png, info, screen);
  png_write_info(png, info);
  for (int y = 0; y < screen.height_px; ++y) {
    PackRow(screen, y, bits_per_pixel, row);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(file.get()) != 0) return path.string() + ": " + std::strerror(errno);
  return {};
}

}  // namespace vurnu::frontend
