// SPDX-License-Identifier: GPL-2.0-or-later
// The title picture: a palette file and an image file put on the mode 13 display, unseen
// until complete.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "machine/screen.h"
#include "picture/data_files.h"

namespace vurnu::picture {

// Shows base + ".pal" and base + ".kuv" on the screen (mode 13 already set by the caller).
// Every failure stops the program with its numbered error while all colours are black.
// A read that waits on a data file ends the program in order (EndProgram) once
// `end_request_fd` turns readable.
void ShowPicture(machine::Screen& screen, const DataFiles& files, std::string_view base,
                 int end_request_fd = -1);

// A pair of files read exactly as the game reads them, for the picture tool.
struct LoadedPicture {
  std::array<std::int16_t, 768> palette_table;
  std::array<std::uint8_t, 65536> segment_a000;
};

// Throws console::ProgramStop on the game's errors. The window starts as the mode switch
// leaves it, all colour 0.
LoadedPicture LoadPictureFiles(const std::filesystem::path& palette_file,
                               const std::filesystem::path& image_file);

}  // namespace vurnu::picture
