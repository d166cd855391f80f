// SPDX-License-Identifier: GPL-2.0-or-later
// Where the sound code stops the program: one fixed offset per check that can fail, so an
// error report tells the checks apart.
#pragma once

#include "console/program_stop.h"

namespace vurnu::sound {

inline constexpr console::CallSite kSiteNotACommand{0x0310};
inline constexpr console::CallSite kSiteBadModeLetter{0x0318};
inline constexpr console::CallSite kSiteMissingNumber{0x0320};
inline constexpr console::CallSite kSiteVariableReference{0x0328};
inline constexpr console::CallSite kSiteOctaveRange{0x0330};
inline constexpr console::CallSite kSiteLengthRange{0x0338};
inline constexpr console::CallSite kSiteTempoRange{0x0340};
inline constexpr console::CallSite kSitePauseRange{0x0348};
inline constexpr console::CallSite kSiteNoteNumberRange{0x0350};
inline constexpr console::CallSite kSiteNoteLengthRange{0x0358};
inline constexpr console::CallSite kSiteRefusedAccidental{0x0360};
inline constexpr console::CallSite kSiteToneNegativeDuration{0x0380};
inline constexpr console::CallSite kSiteToneDurationOverflow{0x0388};
inline constexpr console::CallSite kSiteToneDurationTooLong{0x0390};
inline constexpr console::CallSite kSiteToneFrequency{0x0398};

}  // namespace vurnu::sound
