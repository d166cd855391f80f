// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/known_folder.h"

#include <windows.h>
// After windows.h, which they need.
#include <knownfolders.h>
#include <shlobj.h>

namespace vurnu::frontend {

std::optional<std::filesystem::path> KnownFolderPath(KnownFolder folder) {
  const KNOWNFOLDERID& id = folder == KnownFolder::kRoamingAppData ? FOLDERID_RoamingAppData
                            : folder == KnownFolder::kLocalAppData ? FOLDERID_LocalAppData
                                                                   : FOLDERID_Pictures;
  PWSTR path = nullptr;
  std::optional<std::filesystem::path> found;
  if (SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path) == S_OK && path != nullptr) {
    found = std::filesystem::path(path);
  }
  CoTaskMemFree(path);  // owed even when the call failed
  return found;
}

}  // namespace vurnu::frontend
