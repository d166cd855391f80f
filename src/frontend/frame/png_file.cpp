// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace vurnu::frontend {

namespace {

FILE* CreateWithoutFollowingLinks(const std::filesystem::path& path) {
  int fd = -1;
  do {
    // O_NOFOLLOW makes the open fail with ELOOP when the last part of the path is a symbolic link;
    // WritePngFile() tells that case apart by errno. An existing regular file is emptied.
    fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return nullptr;
  FILE* file = ::fdopen(fd, "wb");
  // The descriptor passes to the stream only when fdopen succeeds, so on failure it has to be
  // closed here.
  if (file == nullptr) ::close(fd);
  return file;
}

}  // namespace

std::string WritePngFile(const std::filesystem::path& path, const HostFrame& frame) {
  // Owns the stream from here on, so each return below closes it.
  std::unique_ptr<FILE, int (*)(FILE*)> file(CreateWithoutFollowingLinks(path), &std::fclose);
  if (!file && errno == ELOOP)
    return path.string() + ": a symbolic link stands there; not followed";
  if (!file) return path.string() + ": " + std::strerror(errno);
  // With no error handlers given, libpng reports a fatal error by jumping to the setjmp point
  // below.
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return "out of memory for the PNG writer";
  }
  // Built before setjmp: a jump out of libpng runs no destructors, so the buffer must already
  // exist there to be freed by the ordinary return.
  std::vector<png_byte> row(static_cast<std::size_t>(frame.width_px) * 3);
  // Zero on the first pass; an error in any libpng call below lands here again with a non-zero
  // value.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return path.string() + ": could not write the PNG";
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width_px),
               static_cast<png_uint_32>(frame.height_px), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < frame.height_px; ++y) {
    const std::uint32_t* source = frame.argb.data() + static_cast<std::size_t>(y) * frame.width_px;
    for (int x = 0; x < frame.width_px; ++x) {
      // Alpha is dropped: 0xFF112233 becomes the three bytes 11 22 33.
      row[x * 3] = static_cast<png_byte>(source[x] >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(source[x] >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(source[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Data may still sit in the stream's buffer, and the deleter discards the result of fclose, so a
  // failed last write can be reported only from here.
  if (std::fflush(file.get()) != 0) return path.string() + ": " + std::strerror(errno);
  return {};
}

}  // namespace vurnu::frontend
