// SPDX-License-Identifier: GPL-2.0-or-later
// How a blocking wait on the machine ended.
#pragma once

namespace vurnu::machine {

// kPlayerIdle: only from WaitForPlayer, when the player went idle before its condition held.
enum class WaitOutcome { kReady, kEndRequested, kPlayerIdle };

}  // namespace vurnu::machine
