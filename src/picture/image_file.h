// SPDX-License-Identifier: GPL-2.0-or-later
// Loading an image file (a 7-byte header, then the bytes of a memory image) into the 64 KiB
// window of segment A000h.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "machine/host_files.h"
#include "picture/block_reader.h"

namespace vurnu::picture {

inline constexpr std::size_t kImageHeaderBytes = 7;
inline constexpr std::uint32_t kWindowStartLinear = 0xA0000;
inline constexpr std::uint32_t kWindowBytes = 0x10000;

using SegmentA000 = std::span<std::uint8_t, kWindowBytes>;

struct ImageHeader {
  std::uint8_t type;  // FDh in files of this format; never looked at
  std::uint16_t segment;
  std::uint16_t offset;
  std::uint16_t length;
};

ImageHeader ParseImageHeader(std::span<const std::uint8_t, kImageHeaderBytes> bytes);

// Where the header's data go inside the window; false when they do not lie wholly inside it.
bool DestinationInWindow(const ImageHeader& header, std::uint32_t& window_offset);

enum class ImageLoadOutcome {
  kLoaded,
  kShortHeader,         // fewer than 7 bytes, or the header's read failed: nothing written
  kDestinationRefused,  // not wholly inside the window: nothing written
  kShortData,           // fewer than length data bytes, or the read failed: those read stay
};

// Reads the header, then the data in one request straight to their place in the window.
// Never writes outside `window`, whatever the file says.
ImageLoadOutcome LoadImage(BlockReader& file, SegmentA000 window);

// Opens, loads and closes the image file; every outcome but kLoaded stops the program with
// error 54, and a failure to open with its own error, at kLoadImageFileSite.
void LoadImageFile(machine::HostFiles& host_files, const std::filesystem::path& path,
                   SegmentA000 window);

}  // namespace vurnu::picture
