// SPDX-License-Identifier: GPL-2.0-or-later
// The title picture: a palette file and an image file put on the mode 13 display, unseen
// until complete.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "machine/host_files.h"
#include "machine/screen.h"
#include "picture/data_files.h"

namespace vurnu::picture {

// Shows base + ".pal" and base + ".kuv" on the screen (mode 13 already set by the caller).
// Every failure stops the program with its numbered error while all colours are black; an end
// request while a read waits on a data file ends it in order (EndProgram).
void ShowPicture(machine::Screen& screen, machine::HostFiles& host_files, const DataFiles& files,
                 std::string_view base);

// A pair of files read exactly as the game reads them, for the picture tool.
struct LoadedPicture {
  std::array<std::int16_t, 768> palette_table;
  std::array<std::uint8_t, 65536> segment_a000;
};

// Throws console::ProgramStop on the game's errors. The window starts as the mode switch
// leaves it, all colour 0.
LoadedPicture LoadPictureFiles(machine::HostFiles& host_files,
                               const std::filesystem::path& palette_file,
                               const std::filesystem::path& image_file);

}  // namespace vurnu::picture
