// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/show_picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "machine/machine.h"
#include "stop_matchers.h"
#include "test_files.h"

namespace vurnu::picture {
namespace {

using testing::FatalErrorOf;
using testing::ImageDataByte;
using testing::ImageFileBytes;
using testing::OnDisk;
using testing::PaletteText;
using testing::TemporaryDirectory;

// Runs ShowPicture against small palette and image files written into a fresh directory, then
// checks colours, pixel memory and the error number of each stop. The fixture fills the pixel
// memory with a marker first, so a test can tell bytes that were written from bytes left alone.
// Several cases leave exactly one file missing or faulty, or both, to pin down the order in which
// the files are read and the screen is changed. The last two tests go without the fixture: one
// draws on a whole machine's screen, the other reads a pair of files with no screen at all.
constexpr std::uint8_t kUntouched = 0xEE;

// A mode 13 screen as the opening sequence leaves it, with a marker in the pixel memory.
class ShowPictureTest : public ::testing::Test, public machine::ScreenObserver {
 protected:
  ShowPictureTest() {
    screen_->Update([](machine::VideoState& video) {
      video.SetMode(machine::DisplayMode::kMode13);
      // Filled after the mode is set, so the marker is what stands there whatever SetMode does to
      // this memory.
      video.segment_a000().fill(kUntouched);
    });
    // Registered only after the setup above, so screen_changes_ counts what the test itself
    // causes.
    screen_->AddObserver(this);
    video_ = &screen_->video();
  }

  void OnScreenChanged() override { ++screen_changes_; }

  std::optional<std::uint16_t> Show(std::string_view base = "vurnu") {
    return FatalErrorOf([&] { ShowPicture(*screen_, OnDisk(), DataFiles({files_.path()}), base); });
  }

  bool AllColoursBlack() const {
    for (const machine::Rgb6& colour : video_->dac()) {
      if (colour != machine::Rgb6{0, 0, 0}) return false;
    }
    return true;
  }

  // A written byte that happens to equal the marker is not counted. Image data has such a byte at
  // k = 238, so expect an exact count only from shorter data.
  std::size_t WindowBytesChanged() const {
    std::size_t changed = 0;
    for (std::uint8_t byte : video_->segment_a000()) changed += byte != kUntouched;
    return changed;
  }

  TemporaryDirectory files_;
  std::unique_ptr<machine::Screen> screen_ = std::make_unique<machine::Screen>();
  const machine::VideoState* video_ = nullptr;
  int screen_changes_ = 0;
};

TEST_F(ShowPictureTest, ShowsThePixelsAndTheColoursOfThePair) {
  files_.Write("vurnu.pal", PaletteText(768, 5));
  files_.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xA000, 0, 64000, 64000));
  EXPECT_EQ(Show(), std::nullopt);
  // Colour c takes entries 3c to 3c + 2. Colour 20 starts at 5 + 60 = 65, which wraps to 1, so it
  // is 1, 2, 3.
  for (int c = 0; c < 256; ++c) {
    const machine::Rgb6 expected{static_cast<std::uint8_t>((5 + 3 * c) % 64),
                                 static_cast<std::uint8_t>((6 + 3 * c) % 64),
                                 static_cast<std::uint8_t>((7 + 3 * c) % 64)};
    ASSERT_EQ(video_->dac()[c], expected) << "colour " << c;
  }
  for (std::size_t k = 0; k < 64000; ++k) ASSERT_EQ(video_->segment_a000()[k], ImageDataByte(k));
  // 64000 bytes are 320 x 200 pixels, so this is the first byte behind the picture.
  EXPECT_EQ(video_->segment_a000()[64000], kUntouched);
  EXPECT_GE(screen_changes_, 1);
}

TEST_F(ShowPictureTest, AComponentIsTheLowSixBitsOfItsEntry) {
  // 64 has its low six bits clear and gives 0, 127 gives 63, -1 has all bits set and gives 63,
  // &HFFC1 gives 1, and 200 = 192 + 8 gives 8. These six entries and the 762 after them make the
  // full 768.
  files_.Write("vurnu.pal", "63,64,127\r\n-1,&HFFC1,200\r\n" + PaletteText(762));
  files_.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xA000, 0, 0, 0));
  EXPECT_EQ(Show(), std::nullopt);
  EXPECT_EQ(video_->dac()[0], (machine::Rgb6{63, 0, 63}));
  EXPECT_EQ(video_->dac()[1], (machine::Rgb6{63, 1, 8}));
}

TEST_F(ShowPictureTest, TooFewNumbersStopBeforeTheImageFileIsOpened) {
  // The image file is missing: had it been opened, the stop would be 53.
  files_.Write("vurnu.pal", PaletteText(767));
  EXPECT_EQ(Show(), console::kInputPastEndOfFile);
  EXPECT_TRUE(AllColoursBlack());
  EXPECT_EQ(WindowBytesChanged(), 0u);
}

TEST_F(ShowPictureTest, CtrlZEndsThePaletteFileWhereItStands) {
  // 500 + 268 would be the full 768 numbers, so the stop shows that nothing after the Ctrl-Z was
  // counted.
  files_.Write("vurnu.pal", PaletteText(500) + "\x1A" + PaletteText(268));
  files_.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xA000, 0, 9, 9));
  EXPECT_EQ(Show(), console::kInputPastEndOfFile);
  EXPECT_TRUE(AllColoursBlack());
  EXPECT_EQ(WindowBytesChanged(), 0u);
}

TEST_F(ShowPictureTest, AMissingPaletteFileStopsRightAfterTheColoursTurnedBlack) {
  files_.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xA000, 0, 9, 9));
  EXPECT_EQ(Show(), console::kFileNotFound);
  EXPECT_TRUE(AllColoursBlack());
  EXPECT_EQ(WindowBytesChanged(), 0u);
}

TEST_F(ShowPictureTest, AMissingImageFileStopsAfterThePaletteFileWasRead) {
  files_.Write("vurnu.pal", PaletteText(768));
  EXPECT_EQ(Show(), console::kFileNotFound);
  // The palette file holds colours other than black, so this shows they are not set before the
  // image has loaded.
  EXPECT_TRUE(AllColoursBlack());
}

TEST_F(ShowPictureTest, PaletteErrorsComeBeforeImageErrors) {
  // 32768 is one more than a signed 16-bit integer holds. Both palettes here are also far too
  // short, so a bad entry is reported before the missing ones, and the image file is shorter than
  // its own header.
  files_.Write("vurnu.pal", "1,32768\r\n");
  files_.Write("vurnu.kuv", "short");
  EXPECT_EQ(Show(), console::kOverflow);
  files_.Write("vurnu.pal", "5%,2.5%\r\n");
  EXPECT_EQ(Show(), console::kTypeMismatch);
}

TEST_F(ShowPictureTest, AShortImageFileKeepsItsRowsUnseen) {
  files_.Write("vurnu.pal", PaletteText(768, 1));
  // The header promises 64000 bytes but only 32000 follow. Those stay in pixel memory, while the
  // colours remain black.
  files_.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xA000, 0, 64000, 32000));
  EXPECT_EQ(Show(), console::kBadFileMode);
  EXPECT_TRUE(AllColoursBlack());
  EXPECT_EQ(video_->segment_a000()[31999], ImageDataByte(31999));
  EXPECT_EQ(video_->segment_a000()[32000], kUntouched);
}

TEST_F(ShowPictureTest, ADestinationOutsideTheWindowIsRefusedBeforeAnythingIsWritten) {
  files_.Write("vurnu.pal", PaletteText(768, 1));
  // Apart from its segment, 0xB800 instead of 0xA000, this is the same small image that other
  // tests load successfully.
  files_.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xB800, 0, 9, 9));
  EXPECT_EQ(Show(), console::kBadFileMode);
  EXPECT_TRUE(AllColoursBlack());
  EXPECT_EQ(WindowBytesChanged(), 0u);
}

TEST_F(ShowPictureTest, FileNamesAreFoundWhateverTheirCase) {
  files_.Write("VURNU.PAL", PaletteText(768, 9));
  files_.Write("Vurnu.Kuv", ImageFileBytes(0xFD, 0xA000, 0, 9, 9));
  EXPECT_EQ(Show("VURNU"), std::nullopt);
  EXPECT_EQ(video_->dac()[0], (machine::Rgb6{9, 10, 11}));
  EXPECT_EQ(video_->segment_a000()[8], ImageDataByte(8));
}

using NullStreams = machine::NullStreams;

TEST(ShowPictureOnTheMachine, ChangesTheMachinesScreen) {
  TemporaryDirectory files;
  files.Write("vurnu.pal", PaletteText(768, 2));
  files.Write("vurnu.kuv", ImageFileBytes(0xFD, 0xA000, 0, 9, 9));
  NullStreams streams;
  auto machine = std::make_unique<machine::Machine>(machine::ClockKind::kVirtual, streams);
  machine::Screen& screen = machine->screen();
  screen.Update([](machine::VideoState& video) { video.SetMode(machine::DisplayMode::kMode13); });
  const std::uint64_t generation = screen.generation();
  ShowPicture(screen, OnDisk(), DataFiles({files.path()}), "vurnu");
  EXPECT_GT(screen.generation(), generation);
  EXPECT_EQ(screen.video().dac()[0], (machine::Rgb6{2, 3, 4}));
  EXPECT_EQ(screen.video().segment_a000()[8], ImageDataByte(8));
}

TEST(LoadPictureFiles, ReadsThePairAsTheGameDoes) {
  TemporaryDirectory files;
  const auto palette = files.Write("art.pal", "1,2,3,\r\n4\r\n" + PaletteText(763));
  const auto image = files.Write("art.kuv", ImageFileBytes(0x00, 0xA000, 64000, 9, 20));
  const auto picture = std::make_unique<LoadedPicture>(LoadPictureFiles(OnDisk(), palette, image));
  EXPECT_EQ(picture->palette_table[3], 0);
  EXPECT_EQ(picture->palette_table[4], 4);
  EXPECT_EQ(picture->segment_a000[0], 0);
  EXPECT_EQ(picture->segment_a000[64008], ImageDataByte(8));
  EXPECT_EQ(picture->segment_a000[64009], 0);
  EXPECT_EQ(FatalErrorOf([&] { LoadPictureFiles(OnDisk(), files.path() / "none.pal", image); }),
            console::kFileNotFound);
}

}  // namespace
}  // namespace vurnu::picture
