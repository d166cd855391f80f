// SPDX-License-Identifier: GPL-2.0-or-later
// Windows' own folders for a program's files, as the shell names them (the XDG folders'
// counterparts): the roaming application data (%APPDATA%) for the settings, the local one
// (%LOCALAPPDATA%) for the window's state, and the user's Pictures for the screenshots.
#pragma once

#include <filesystem>
#include <optional>

namespace vurnu::frontend {

enum class KnownFolder { kRoamingAppData, kLocalAppData, kPictures };

// Nothing when the shell knows no such folder for this user.
std::optional<std::filesystem::path> KnownFolderPath(KnownFolder folder);

}  // namespace vurnu::frontend
