// SPDX-License-Identifier: GPL-2.0-or-later
// The palette file: 768 numbers, red, green and blue of colours 0 to 255.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>

#include "machine/host_files.h"
#include "picture/byte_source.h"

namespace vurnu::picture {

inline constexpr std::size_t kPaletteEntries = 768;
using PaletteTable = std::array<std::int16_t, kPaletteEntries>;

// Creates the table; no memory for it stops the program with error 7.
std::unique_ptr<PaletteTable> CreatePaletteTable();

// Fills `table` with the next 768 numbers of `file`.
void ReadPaletteNumbers(ByteSource& file, PaletteTable& table);

// Opens the palette file, creates the table, reads the 768 numbers and closes the file.
// Every failure stops the program with its numbered error.
std::unique_ptr<PaletteTable> ReadPaletteFile(machine::HostFiles& host_files,
                                              const std::filesystem::path& path);

// The DAC component a table entry gives: the low 6 bits of its 16-bit form.
constexpr std::uint8_t DacComponentOf(std::int16_t entry) {
  return static_cast<std::uint8_t>(static_cast<std::uint16_t>(entry) & 63);
}

}  // namespace vurnu::picture
