// SPDX-License-Identifier: GPL-2.0-or-later
// An image file of any bytes: loading writes exactly the data bytes it read to the header's
// destination inside the window and nothing anywhere else, and every outcome but a full load
// is error 54.
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>

#include "app/posix_host_files.h"
#include "console/program_stop.h"
#include "fuzz_check.h"
#include "picture/block_reader.h"
#include "picture/call_sites.h"
#include "picture/image_file.h"
#include "support/memory_files.h"

namespace {

using vurnu::console::ProgramStop;
namespace picture = vurnu::picture;

// The two fill values differ, so a byte that came from a guard block can't pass for an unwritten
// window byte.
constexpr std::uint8_t kGuard = 0xA5;
constexpr std::uint8_t kUntouched = 0x5A;

// The arrays are laid out in declaration order, so a write of up to 4096 bytes before or past the
// window lands in a guard block, where CheckAndReset sees it.
struct GuardedWindow {
  std::array<std::uint8_t, 4096> before;
  std::array<std::uint8_t, picture::kWindowBytes> window;
  std::array<std::uint8_t, 4096> after;
};

// Built on the first call and kept for the whole process, so the fills run once. Each input
// therefore relies on CheckAndReset having put the window back after the load before it.
GuardedWindow& Memory() {
  static GuardedWindow* memory = [] {
    auto* fresh = new GuardedWindow;
    fresh->before.fill(kGuard);
    fresh->window.fill(kUntouched);
    fresh->after.fill(kGuard);
    return fresh;
  }();
  return *memory;
}

// The defaults describe a file too short for its header: nothing is written.
struct Expected {
  picture::ImageLoadOutcome outcome = picture::ImageLoadOutcome::kShortHeader;
  std::size_t window_offset = 0;
  std::size_t written = 0;
};

// Uses the picture code's own header parser, but works out the destination range, byte count and
// outcome separately from the loader.
Expected ExpectedFor(std::span<const std::uint8_t> file) {
  Expected expected;
  if (file.size() < picture::kImageHeaderBytes) return expected;
  const auto header = picture::ParseImageHeader(file.first<picture::kImageHeaderBytes>());
  const std::uint32_t start = header.segment * 16u + header.offset;
  // The end may equal the window's end, since that byte is the first one not written. Passing this
  // test also keeps the subtraction for window_offset from wrapping below zero.
  if (start < picture::kWindowStartLinear ||
      start + header.length > picture::kWindowStartLinear + picture::kWindowBytes) {
    expected.outcome = picture::ImageLoadOutcome::kDestinationRefused;
    return expected;
  }
  const std::size_t available = file.size() - picture::kImageHeaderBytes;
  expected.window_offset = start - picture::kWindowStartLinear;
  // A short file still writes what it has: a length of 100 with 40 data bytes gives 40 written and
  // kShortData. With 40 and 100 swapped, 40 are written, the other 60 are ignored and the outcome
  // is kLoaded.
  expected.written = std::min<std::size_t>(header.length, available);
  expected.outcome = header.length <= available ? picture::ImageLoadOutcome::kLoaded
                                                : picture::ImageLoadOutcome::kShortData;
  return expected;
}

// Checks the guards and the window against what the file should have written, then puts the
// window back as it was.
void CheckAndReset(std::span<const std::uint8_t> file, const Expected& expected) {
  GuardedWindow& memory = Memory();
  for (std::uint8_t byte : memory.before) FUZZ_CHECK(byte == kGuard);
  for (std::uint8_t byte : memory.after) FUZZ_CHECK(byte == kGuard);
  for (std::size_t i = 0; i < memory.window.size(); ++i) {
    const bool written =
        i >= expected.window_offset && i < expected.window_offset + expected.written;
    const std::uint8_t wanted =
        written ? file[picture::kImageHeaderBytes + i - expected.window_offset] : kUntouched;
    FUZZ_CHECK(memory.window[i] == wanted);
  }
  // The loop has just shown that the other bytes are still kUntouched, so refilling the written
  // range restores the whole window.
  std::fill_n(memory.window.begin() + expected.window_offset, expected.written, kUntouched);
}

void LoadThroughAHostFile(std::span<const std::uint8_t> file, const Expected& expected) {
  const int descriptor = ::memfd_create("vurnu-image", MFD_CLOEXEC);
  if (descriptor < 0) return;
  std::size_t done = 0;
  while (done < file.size()) {
    const ssize_t count = ::write(descriptor, file.data() + done, file.size() - done);
    FUZZ_CHECK(count > 0);
    done += static_cast<std::size_t>(count);
  }
  const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
  std::optional<std::uint16_t> error;
  try {
    vurnu::app::PosixHostFiles host_files;
    picture::LoadImageFile(host_files, path, Memory().window);
  } catch (const ProgramStop& stop) {
    FUZZ_CHECK(stop.kind == vurnu::console::StopKind::kFatal);
    FUZZ_CHECK(stop.site.offset == picture::kLoadImageFileSite.offset);
    error = stop.error_number;
  }
  ::close(descriptor);
  if (expected.outcome == picture::ImageLoadOutcome::kLoaded) {
    FUZZ_CHECK(!error.has_value());
  } else {
    FUZZ_CHECK(error == vurnu::console::kBadFileMode);
  }
  CheckAndReset(file, expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> file(data, size);
  const Expected expected = ExpectedFor(file);

  // The second argument varies with the input and stays within 1 to 5000: a size of 4999 gives
  // 5000, and a size of 5000 gives 1.
  picture::MemoryBlockReader host(file, 1 + size % 5000);
  FUZZ_CHECK(picture::LoadImage(host, Memory().window) == expected.outcome);
  CheckAndReset(file, expected);

  LoadThroughAHostFile(file, expected);
  return 0;
}
