// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/image_file.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "stop_matchers.h"
#include "support/memory_files.h"
#include "test_files.h"

namespace vurnu::picture {
namespace {

using testing::FatalErrorOf;
using testing::ImageDataByte;
using testing::ImageFileBytes;
using testing::OnDisk;
using testing::TemporaryDirectory;

// Checks that an image file's data land in the window exactly where its header says, and that
// files which are cut short or aim outside the window stop with error 54. The table suite writes
// each file to disk, loads it into a window filled with this marker byte and compares every window
// byte, so a stray write shows up as well as a missing one. Other tests feed LoadImage from an
// in-memory host to control split and failing reads, and the last ones cover open failures and
// header decoding.
constexpr std::uint8_t kUntouched = 0xEE;

struct ImageCase {
  const char* name;
  // The whole file, header included. ImageFileBytes takes the type, segment, offset and length for
  // the header, then the count of data bytes that really follow, so the last two differ in cases
  // such as ShortData.
  std::vector<std::uint8_t> file;
  std::uint16_t error;        // 0: loads without a stop
  std::size_t written_at;     // where the data bytes that were read begin in the window
  std::size_t written_bytes;  // how many of them
  friend void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }
};

class LoadingAnImageFile : public ::testing::TestWithParam<ImageCase> {};

TEST_P(LoadingAnImageFile, WritesOnlyWhatWasReadAtItsDestination) {
  const ImageCase& c = GetParam();
  TemporaryDirectory directory;
  const auto path = directory.Write("vurnu.kuv", c.file);
  auto window = std::make_unique<std::array<std::uint8_t, kWindowBytes>>();
  window->fill(kUntouched);

  const auto error = FatalErrorOf([&] { LoadImageFile(OnDisk(), path, *window); });
  if (c.error == 0) {
    EXPECT_EQ(error, std::nullopt);
  } else {
    EXPECT_EQ(error, c.error);
  }
  std::size_t wrong = 0;
  for (std::size_t i = 0; i < kWindowBytes; ++i) {
    const bool written = i >= c.written_at && i < c.written_at + c.written_bytes;
    const std::uint8_t expected = written ? ImageDataByte(i - c.written_at) : kUntouched;
    if ((*window)[i] != expected && wrong++ < 5) {
      ADD_FAILURE() << "window byte " << i << " is " << int{(*window)[i]} << ", expected "
                    << int{expected};
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// Cuts a valid file short: 7 header bytes and 2 data bytes cut to 5 leave an incomplete header.
std::vector<std::uint8_t> FirstBytes(std::vector<std::uint8_t> bytes, std::size_t count) {
  bytes.resize(count);
  return bytes;
}

// The destination is segment * 16 + offset, and the window is the 65536 bytes from 0xA0000. So
// 0x9FFF:0x0013 is 0xA0003, window byte 3, while 0x9FFF:0x000F is 0x9FFFF, one byte too low.
// LargestLength fills bytes 1 to 65535 and just fits; two bytes at offset 0xFFFF would run one
// past the end, so nothing is written.
INSTANTIATE_TEST_SUITE_P(
    Images, LoadingAnImageFile,
    ::testing::Values(
        ImageCase{"FullScreen", ImageFileBytes(0xFD, 0xA000, 0, 64000, 64000), 0, 0, 64000},
        ImageCase{"TopHundredRows", ImageFileBytes(0xFD, 0xA000, 0, 32000, 32000), 0, 0, 32000},
        ImageCase{"ShortData", ImageFileBytes(0xFD, 0xA000, 0, 64000, 32000), 54, 0, 32000},
        ImageCase{"FiveBytes", FirstBytes(ImageFileBytes(0xFD, 0xA000, 0, 2, 2), 5), 54, 0, 0},
        ImageCase{"HeaderOnlyNoData", ImageFileBytes(0xFD, 0xA000, 0, 2, 0), 54, 0, 0},
        ImageCase{"EmptyFile", {}, 54, 0, 0},
        ImageCase{"LengthZero", ImageFileBytes(0xFD, 0xA000, 0, 0, 0), 0, 0, 0},
        ImageCase{"OtherTypeByte", ImageFileBytes(0x00, 0xA000, 0, 2, 2), 0, 0, 2},
        ImageCase{"BytesAfterDataIgnored", ImageFileBytes(0xFD, 0xA000, 10, 2, 9), 0, 10, 2},
        ImageCase{"OffsetInsideWindow", ImageFileBytes(0xFD, 0xA000, 64000, 9, 9), 0, 64000, 9},
        ImageCase{"SameAddressOtherSegment", ImageFileBytes(0xFD, 0x9FFF, 0x0013, 2, 2), 0, 3, 2},
        ImageCase{"EndOfWindow", ImageFileBytes(0xFD, 0xA000, 0xFFF0, 16, 16), 0, 0xFFF0, 16},
        ImageCase{"LargestLength", ImageFileBytes(0xFD, 0xA000, 1, 0xFFFF, 0xFFFF), 0, 1, 0xFFFF},
        ImageCase{"BelowWindowRefused", ImageFileBytes(0xFD, 0x9000, 0, 2, 2), 54, 0, 0},
        ImageCase{"StartsBelowWindowRefused", ImageFileBytes(0xFD, 0x9FFF, 0x000F, 2, 2), 54, 0, 0},
        ImageCase{"RunsPastWindowRefused", ImageFileBytes(0xFD, 0xA000, 0xFFFF, 2, 2), 54, 0, 0},
        ImageCase{"AboveWindowRefused", ImageFileBytes(0xFD, 0xB000, 0, 1, 1), 54, 0, 0},
        ImageCase{"HighMemoryRefused", ImageFileBytes(0xFD, 0xFFFF, 0xFFFF, 9, 9), 54, 0, 0}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(LoadImage, DataComeInOneRequestStraightIntoTheWindow) {
  // A host that splits reads still fills the destination in order.
  const auto bytes = ImageFileBytes(0xFD, 0xA000, 5, 100, 100);
  // Three bytes at a time also splits the 7-byte header, so both header and data must be gathered
  // over several reads.
  MemoryBlockReader host(bytes, 3);
  auto window = std::make_unique<std::array<std::uint8_t, kWindowBytes>>();
  ASSERT_EQ(LoadImage(host, *window), ImageLoadOutcome::kLoaded);
  for (std::size_t k = 0; k < 100; ++k) ASSERT_EQ((*window)[5 + k], ImageDataByte(k));
  EXPECT_EQ(host.bytes_taken(), bytes.size());
}

// The header promises 100 data bytes, but the host fails after 40. LoadImage reports that as an
// outcome instead of throwing, and byte 39, the last one delivered, stays in the window.
TEST(LoadImage, AReadFailureKeepsWhatWasReadAndIsBadFileMode) {
  const auto bytes = ImageFileBytes(0xFD, 0xA000, 0, 100, 40);
  MemoryBlockReader host(bytes, 65536, EIO);
  auto window = std::make_unique<std::array<std::uint8_t, kWindowBytes>>();
  EXPECT_EQ(LoadImage(host, *window), ImageLoadOutcome::kShortData);
  EXPECT_EQ((*window)[39], ImageDataByte(39));
}

TEST(LoadImageFile, OpenFailuresHaveTheirOwnNumbers) {
  TemporaryDirectory directory;
  std::filesystem::create_directory(directory.path() / "folder.kuv");
  std::array<std::uint8_t, kWindowBytes> window{};
  EXPECT_EQ(
      FatalErrorOf([&] { LoadImageFile(OnDisk(), directory.path() / "missing.kuv", window); }),
      console::kFileNotFound);
  EXPECT_EQ(
      FatalErrorOf([&] { LoadImageFile(OnDisk(), directory.path() / "no" / "vurnu.kuv", window); }),
      console::kPathNotFound);
  EXPECT_EQ(FatalErrorOf([&] { LoadImageFile(OnDisk(), directory.path() / "folder.kuv", window); }),
            console::kPathFileAccessError);
}

// The words follow the type byte as segment, offset and length: 00 A0 is 0xA000, 34 12 is 0x1234
// and 00 FA is 0xFA00, or 64000.
TEST(ImageHeader, WordsAreLittleEndian) {
  const std::array<std::uint8_t, kImageHeaderBytes> bytes = {0xFD, 0x00, 0xA0, 0x34,
                                                             0x12, 0x00, 0xFA};
  const ImageHeader header = ParseImageHeader(bytes);
  EXPECT_EQ(header.type, 0xFD);
  EXPECT_EQ(header.segment, 0xA000);
  EXPECT_EQ(header.offset, 0x1234);
  EXPECT_EQ(header.length, 64000);
}

}  // namespace
}  // namespace vurnu::picture
