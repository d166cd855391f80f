// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/show_picture.h"

#include <string>

#include "machine/machine.h"
#include "picture/image_file.h"
#include "picture/palette_file.h"

namespace vurnu::picture {
namespace {

constexpr int kDacComponents = 768;

void SetAllColoursBlack(machine::VideoState& video) {
  video.WriteDacIndexPort(0);
  for (int k = 0; k < kDacComponents; ++k) video.WriteDacDataPort(0);
}

void SetColoursFrom(machine::VideoState& video, const PaletteTable& table) {
  video.WriteDacIndexPort(0);
  for (const std::int16_t entry : table) {
    video.WriteDacDataPort(static_cast<std::uint8_t>(static_cast<std::uint16_t>(entry) & 0xFF));
  }
}

}  // namespace

void ShowPicture(machine::Machine& machine, const DataFiles& files, std::string_view base) {
  ShowPicture(PictureDisplay{machine.video(), machine.video_mutex(),
                             [&machine] { machine.ScreenChanged(); }},
              files, base, machine.streams().wake_fd());
}

void ShowPicture(PictureDisplay display, const DataFiles& files, std::string_view base,
                 int end_request_fd) {
  const std::string name(base);
  {
    std::lock_guard<std::mutex> lock(display.video_mutex);
    SetAllColoursBlack(display.video);
  }
  if (display.screen_changed) display.screen_changed();

  // The palette file is read to the end and closed before the image file is opened.
  std::unique_ptr<PaletteTable> table = ReadPaletteFile(
      files.Find(name + std::string(kPaletteFileExtension)), FileWaits{end_request_fd, nullptr});
  const std::filesystem::path image_path = files.Find(name + std::string(kImageFileExtension));
  // The pixels go into video memory under the video lock, but an image file that keeps the
  // read waiting does not keep the front-end from drawing and taking its events meanwhile.
  LoadImageFile(image_path, display.video.segment_a000(),
                FileWaits{end_request_fd, &display.video_mutex});
  {
    std::lock_guard<std::mutex> lock(display.video_mutex);
    SetColoursFrom(display.video, *table);
  }
  if (display.screen_changed) display.screen_changed();
  table.reset();
}

LoadedPicture LoadPictureFiles(const std::filesystem::path& palette_file,
                               const std::filesystem::path& image_file) {
  LoadedPicture picture{};
  picture.palette_table = *ReadPaletteFile(palette_file);
  LoadImageFile(image_file, picture.segment_a000);
  return picture;
}

}  // namespace vurnu::picture
