// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/show_picture.h"

#include <array>
#include <memory>
#include <string>

#include "console/program_stop.h"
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

void ShowPicture(machine::Screen& screen, machine::HostFiles& host_files, const DataFiles& files,
                 std::string_view base) {
  const std::string name(base);
  screen.Update(SetAllColoursBlack);

  // The palette file is read to the end and closed before the image file is opened.
  std::unique_ptr<PaletteTable> table =
      ReadPaletteFile(host_files, files.Find(name + std::string(kPaletteFileExtension)));
  const std::filesystem::path image_path = files.Find(name + std::string(kImageFileExtension));
  // The image is read into a copy of the window, which goes onto the screen once the file is
  // done (or has failed: the bytes read stay, as they would in video memory). No read holds the
  // video lock, so a file that keeps the read waiting does not keep the front-end from drawing
  // and taking its events meanwhile.
  auto window = std::make_unique<std::array<std::uint8_t, machine::kSegmentA000Bytes>>(
      screen.video().segment_a000());
  try {
    LoadImageFile(host_files, image_path, *window);
  } catch (const console::ProgramStop&) {
    screen.Update([&](machine::VideoState& video) { video.segment_a000() = *window; });
    throw;
  }
  screen.Update([&](machine::VideoState& video) {
    video.segment_a000() = *window;
    SetColoursFrom(video, *table);
  });
  table.reset();
}

LoadedPicture LoadPictureFiles(machine::HostFiles& host_files,
                               const std::filesystem::path& palette_file,
                               const std::filesystem::path& image_file) {
  LoadedPicture picture{};
  picture.palette_table = *ReadPaletteFile(host_files, palette_file);
  LoadImageFile(host_files, image_file, picture.segment_a000);
  return picture;
}

}  // namespace vurnu::picture
