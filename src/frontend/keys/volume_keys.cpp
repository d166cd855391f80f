// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/keys/volume_keys.h"

#include "machine/pc_keyboard.h"

namespace vurnu::frontend {

std::optional<VolumeKey> VolumeKeyOf(machine::BiosKey key) {
  using machine::PcKey;
  // The grey keys carry E0h, the keypad's 0: the same key to the game.
  if (key.character != 0 && key.character != 0xE0) return std::nullopt;
  static constexpr std::pair<PcKey, VolumeKey> kKeys[] = {
      {PcKey::kUp, VolumeKey::kLouder},
      {PcKey::kDown, VolumeKey::kQuieter},
      {PcKey::kDelete, VolumeKey::kMute},
  };
  for (const auto& [pc_key, volume_key] : kKeys) {
    if (machine::BiosKeyOf({pc_key, machine::kCtrlHeld})->scan_code == key.scan_code) {
      return volume_key;
    }
  }
  return std::nullopt;
}

void ApplyVolumeKey(VolumeKey key, Volume& volume) {
  switch (key) {
    case VolumeKey::kLouder:
      volume.Louder();
      break;
    case VolumeKey::kQuieter:
      volume.Quieter();
      break;
    case VolumeKey::kMute:
      volume.ToggleMute();
      break;
  }
}

}  // namespace vurnu::frontend
