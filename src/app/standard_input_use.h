// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

namespace vurnu::app {

// Whether redirected standard input stands in for the keyboard, as on DOS, or is left unread
// (a key script is the keyboard instead).
enum class StandardInputUse { kKeyboard, kUnread };

}  // namespace vurnu::app
