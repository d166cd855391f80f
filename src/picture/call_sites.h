// SPDX-License-Identifier: GPL-2.0-or-later
// The places in ShowPicture that can stop the program, each with its own fixed offset in the
// picture range of report locations.
#pragma once

#include "console/program_stop.h"

namespace vurnu::picture {

inline constexpr console::CallSite kOpenPaletteFileSite{0x0410};
inline constexpr console::CallSite kCreatePaletteTableSite{0x0418};
inline constexpr console::CallSite kReadNumberSite{0x0420};
inline constexpr console::CallSite kLoadImageFileSite{0x0428};

}  // namespace vurnu::picture
