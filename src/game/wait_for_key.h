// SPDX-License-Identifier: GPL-2.0-or-later
// The key wait every stage uses: returns when the one-character key of `code` arrives.
#pragma once

#include <cstdint>

#include "game/game_context.h"

namespace vurnu::game {

// Drops every other key: no key, other keys, extended keys. No cursor, no echo.
void WaitForKey(GameContext& game, std::uint8_t code);

inline constexpr std::uint8_t kEnterCode = 13;
inline constexpr std::uint8_t kEscCode = 27;

}  // namespace vurnu::game
