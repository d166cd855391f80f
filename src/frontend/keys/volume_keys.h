// SPDX-License-Identifier: GPL-2.0-or-later
// The keys that change the volume in the window and the terminal: Ctrl+Up louder, Ctrl+Down
// quieter, Ctrl+Del mute and back. The PC game never reads them (the keyboard services store
// them, but as no key the game knows: it drops them), so taking them from it changes nothing,
// and a terminal sends each (xterm's CSI 1;5A, CSI 1;5B, CSI 3;5~).
#pragma once

#include <optional>

#include "frontend/volume.h"
#include "machine/keyboard_buffer.h"

namespace vurnu::frontend {

enum class VolumeKey { kLouder, kQuieter, kMute };

// The volume key `key` is (as the keyboard's buffer would hold it, from either cursor block),
// or nothing.
std::optional<VolumeKey> VolumeKeyOf(machine::BiosKey key);

void ApplyVolumeKey(VolumeKey key, Volume& volume);

}  // namespace vurnu::frontend
