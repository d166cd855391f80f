// SPDX-License-Identifier: GPL-2.0-or-later
// How host (POSIX) failures become the game's numbered errors, the way DOS reported them.
#pragma once

#include <cstdint>

namespace vurnu::picture {

// A sharing or lock conflict: DOS's access refusal with extended error 20h or 21h.
bool IsSharingConflict(int host_errno);

// Opening a data file for reading failed with `host_errno`. `directory_exists` tells whether
// the directory part of the path exists, since POSIX says ENOENT for both a missing file and a
// missing directory where DOS told them apart (errors 2 and 3).
std::uint16_t OpenFailureErrorNumber(int host_errno, bool directory_exists);

// Reading an open text file failed with `host_errno`.
std::uint16_t ReadFailureErrorNumber(int host_errno);

}  // namespace vurnu::picture
