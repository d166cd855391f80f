// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/image_file.h"

#include <array>

#include "console/program_stop.h"
#include "picture/call_sites.h"
#include "picture/host_file.h"

namespace vurnu::picture {
namespace {

// Words are little-endian: bytes 34h 12h give 1234h. `at` may be at most 5, since the byte after
// it is read too.
std::uint16_t Word(std::span<const std::uint8_t, kImageHeaderBytes> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// One request for destination.size() bytes; the host may hand them over in parts.
ReadOutcome ReadFully(BlockReader& file, std::span<std::uint8_t> destination) {
  std::size_t total = 0;
  while (total < destination.size()) {
    const ReadOutcome outcome = file.Read(destination.subspan(total));
    if (outcome.host_error != 0) return {total, outcome.host_error};
    // Zero bytes without an error means the end of the file, so the caller learns of it only from
    // a total below the size it asked for.
    if (outcome.bytes == 0) break;
    total += outcome.bytes;
  }
  return {total, 0};
}

}  // namespace

ImageHeader ParseImageHeader(std::span<const std::uint8_t, kImageHeaderBytes> bytes) {
  return ImageHeader{bytes[0], Word(bytes, 1), Word(bytes, 3), Word(bytes, 5)};
}

bool DestinationInWindow(const ImageHeader& header, std::uint32_t& window_offset) {
  // 32 bits hold even FFFFh:FFFFh, which is 10FFEFh, so the sum does not wrap at 1 MiB.
  const std::uint32_t start = static_cast<std::uint32_t>(header.segment) * 16 + header.offset;
  // Must come before the subtraction below, which would wrap for a lower start.
  if (start < kWindowStartLinear) return false;
  // The end is exclusive: from AFFFFh a length of 1 reaches B0000h and passes, 2 is refused.
  if (start + header.length > kWindowStartLinear + kWindowBytes) return false;
  window_offset = start - kWindowStartLinear;
  return true;
}

ImageLoadOutcome LoadImage(BlockReader& file, SegmentA000 window) {
  std::array<std::uint8_t, kImageHeaderBytes> header_bytes{};
  const ReadOutcome header_read = ReadFully(file, header_bytes);
  if (header_read.host_error != 0 || header_read.bytes < kImageHeaderBytes) {
    return ImageLoadOutcome::kShortHeader;
  }
  const ImageHeader header = ParseImageHeader(header_bytes);
  std::uint32_t window_offset = 0;
  if (!DestinationInWindow(header, window_offset)) return ImageLoadOutcome::kDestinationRefused;
  // An empty image counts as loaded, but only once its destination has passed the check.
  if (header.length == 0) return ImageLoadOutcome::kLoaded;
  const ReadOutcome data_read = ReadFully(file, window.subspan(window_offset, header.length));
  if (data_read.host_error != 0 || data_read.bytes < header.length) {
    return ImageLoadOutcome::kShortData;
  }
  return ImageLoadOutcome::kLoaded;
}

void LoadImageFile(machine::HostFiles& host_files, const std::filesystem::path& path,
                   SegmentA000 window) {
  HostFile file = HostFile::OpenForReading(host_files, path, kLoadImageFileSite);
  const ImageLoadOutcome outcome = LoadImage(file, window);
  file.Close();
  if (outcome != ImageLoadOutcome::kLoaded) {
    console::FatalError(console::kBadFileMode, kLoadImageFileSite);
  }
}

}  // namespace vurnu::picture
