// SPDX-License-Identifier: GPL-2.0-or-later
#include "png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "frontend/frame/png_file.h"
#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

// libpng reports errors by longjmp; the reason is kept here so that C++ code, outside every
// setjmp frame, can throw it.
struct PngErrorText {
  // Fixed storage leaves no destructor for the longjmp to skip; a longer message is cut to 199
  // characters.
  char text[200] = "";
};

// libpng requires that an error handler never return, so this one jumps to the setjmp of the step
// in progress, which then returns false.
void OnPngError(png_structp png, png_const_charp message) {
  auto* error = static_cast<PngErrorText*>(png_get_error_ptr(png));
  std::snprintf(error->text, sizeof error->text, "%s", message);
  png_longjmp(png, 1);
}

// An empty handler keeps warnings quiet; a null one would select libpng's default, which prints
// them.
void OnPngWarning(png_structp, png_const_charp) {}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

FilePtr OpenFile(const std::filesystem::path& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wide_mode(mode, mode + std::char_traits<char>::length(mode));
  FilePtr file(_wfopen(path.c_str(), wide_mode.c_str()));
#else
  FilePtr file(std::fopen(path.c_str(), mode));
#endif
  if (!file) {
    throw ToolError(path.string() + ": " + std::strerror(errno));
  }
  return file;
}

[[noreturn]] void ThrowPngError(const std::string& name, const PngErrorText& error) {
  throw ToolError(name + ": " + (error.text[0] ? error.text : "not a readable PNG"));
}

// Frees the libpng structures on normal return and on a throw alike. libpng holds the address of
// the error member, so a session must stay where it was created and not be copied.
struct ReadSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  PngErrorText error;
  ~ReadSession() { png_destroy_read_struct(&png, info ? &info : nullptr, nullptr); }
};

// The setjmp frames below hold no C++ objects, so a longjmp out of libpng skips no destructor.
bool ReadHeader(ReadSession& session, std::FILE* file) {
  // setjmp returns 0 when first called and nonzero after an error. Each step sets its own, because
  // jumping into a function that has already returned is undefined.
  if (setjmp(png_jmpbuf(session.png))) return false;
  png_init_io(session.png, file);
  png_read_info(session.png, session.info);
  const png_byte colour_type = png_get_color_type(session.png, session.info);
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    // Spreads 1, 2 and 4-bit indices to one byte each without scaling them: the 4-bit pair 0x3A
    // becomes 3 and 10.
    png_set_packing(session.png);
  } else {
    // Together these four turn grey, alpha and 16-bit forms into plain 8-bit RGB, the three bytes
    // per pixel that ReadPng steps by.
    png_set_expand(session.png);
    png_set_strip_16(session.png);
    png_set_strip_alpha(session.png);
    png_set_gray_to_rgb(session.png);
  }
  png_set_interlace_handling(session.png);
  // Applies the conversions to info, so the row size and colour type queried later describe the
  // converted rows. It must follow every png_set call above.
  png_read_update_info(session.png, session.info);
  return true;
}

bool ReadRows(ReadSession& session, png_bytepp rows) {
  if (setjmp(png_jmpbuf(session.png))) return false;
  png_read_image(session.png, rows);
  // Reads on to the end chunk, so a file cut short after its pixels fails too.
  png_read_end(session.png, nullptr);
  return true;
}

}  // namespace

PngPicture ReadPngFile(const std::filesystem::path& path, const PngSizeCheck& check_size) {
  FilePtr file = OpenFile(path, "rb");
  return ReadPng(file.get(), path.string(), check_size);
}

PngPicture ReadPng(std::FILE* file, const std::string& name, const PngSizeCheck& check_size) {
  unsigned char signature[8] = {};
  // A file shorter than eight bytes, even an empty one, gets the same reason as a wrong signature.
  if (std::fread(signature, 1, sizeof signature, file) != sizeof signature ||
      png_sig_cmp(signature, 0, sizeof signature) != 0) {
    throw ToolError(name + ": not a PNG file");
  }
  ReadSession session;
  session.png =
      png_create_read_struct(PNG_LIBPNG_VER_STRING, &session.error, OnPngError, OnPngWarning);
  if (session.png) session.info = png_create_info_struct(session.png);
  if (!session.png || !session.info) throw ToolError(name + ": out of memory");
  // The signature is already consumed; without this libpng would look for it in the bytes that
  // follow and reject the file.
  png_set_sig_bytes(session.png, sizeof signature);
  if (!ReadHeader(session, file)) ThrowPngError(name, session.error);

  PngPicture picture;
  picture.width_px = png_get_image_width(session.png, session.info);
  picture.height_px = png_get_image_height(session.png, session.info);
  // Runs outside the setjmp frames, so an exception from the check unwinds normally and the
  // session is still freed.
  if (check_size) check_size(picture.width_px, picture.height_px);
  picture.indexed = png_get_color_type(session.png, session.info) == PNG_COLOR_TYPE_PALETTE;
  const std::size_t row_bytes = png_get_rowbytes(session.png, session.info);
  std::vector<png_byte> samples(row_bytes * picture.height_px);
  std::vector<png_bytep> rows(picture.height_px);
  // Rows point into one block, so samples must not be resized while they are in use. A 320 by 200
  // true-colour picture has 960-byte rows, and row 2 starts at byte 1,920.
  for (std::uint32_t y = 0; y < picture.height_px; ++y) rows[y] = &samples[y * row_bytes];
  if (!ReadRows(session, rows.data())) ThrowPngError(name, session.error);

  const std::size_t pixel_count = std::size_t{picture.width_px} * picture.height_px;
  if (picture.indexed) {
    png_colorp entries = nullptr;
    int entry_count = 0;
    // The entries belong to libpng and go away with the session, hence the copy. The count is the
    // file's own: 16 entries stay 16.
    png_get_PLTE(session.png, session.info, &entries, &entry_count);
    for (int i = 0; i < entry_count; ++i) {
      picture.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
    }
    picture.indices.resize(pixel_count);
    for (std::uint32_t y = 0; y < picture.height_px; ++y) {
      std::memcpy(&picture.indices[y * picture.width_px], rows[y], picture.width_px);
    }
  } else {
    picture.colours.resize(pixel_count);
    for (std::uint32_t y = 0; y < picture.height_px; ++y) {
      for (std::uint32_t x = 0; x < picture.width_px; ++x) {
        const png_byte* rgb = rows[y] + 3 * x;
        picture.colours[y * picture.width_px + x] = {rgb[0], rgb[1], rgb[2]};
      }
    }
  }
  return picture;
}

void WriteIndexedPngFile(const std::filesystem::path& path, std::uint32_t width_px,
                         std::uint32_t height_px, const std::vector<std::uint8_t>& indices,
                         const std::array<Rgb8, 256>& palette) {
  // The game's snapshot writer, which puts the file in place whole.
  frontend::IndexedScreen picture;
  picture.width_px = static_cast<int>(width_px);
  picture.height_px = static_cast<int>(height_px);
  picture.indices = indices;
  for (const Rgb8& colour : palette) {
    picture.palette_argb.push_back(0xFF000000u | std::uint32_t{colour.red} << 16 |
                                   std::uint32_t{colour.green} << 8 | colour.blue);
  }
  const std::string problem =
      frontend::WritePngFile(path, picture, frontend::PngCompression::kSmallest);
  if (!problem.empty()) throw ToolError(problem);
}

}  // namespace vurnu::picture_tool
