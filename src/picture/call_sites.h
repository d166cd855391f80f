// SPDX-License-Identifier: GPL-2.0-or-later
// The places in ShowPicture that can stop the program, each with its own fixed offset in the
// picture range of report locations.
#pragma once

#include <optional>

#include "console/program_stop.h"

namespace vurnu::picture {

inline constexpr console::CallSite kOpenPaletteFileSite{0x0410};
inline constexpr console::CallSite kCreatePaletteTableSite{0x0418};
inline constexpr console::CallSite kReadNumberSite{0x0420};
inline constexpr console::CallSite kLoadImageFileSite{0x0428};

enum class DataFile { kPalette, kImage };

// The file whose opening or reading failed, for a stop raised at `site`; none for the other
// sites (the palette table's memory, and every site outside the picture loader).
constexpr std::optional<DataFile> DataFileAt(console::CallSite site) {
  if (site.offset == kOpenPaletteFileSite.offset || site.offset == kReadNumberSite.offset) {
    return DataFile::kPalette;
  }
  if (site.offset == kLoadImageFileSite.offset) return DataFile::kImage;
  return std::nullopt;
}

}  // namespace vurnu::picture
