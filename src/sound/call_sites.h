// SPDX-License-Identifier: GPL-2.0-or-later
// Where the sound code stops the program: one fixed offset per check that can fail, so an
// error report tells the checks apart.
#pragma once

#include "console/program_stop.h"

namespace vurnu::sound {

inline constexpr console::CallSite kNotACommandSite{0x0310};
inline constexpr console::CallSite kBadModeLetterSite{0x0318};
inline constexpr console::CallSite kMissingNumberSite{0x0320};
inline constexpr console::CallSite kVariableReferenceSite{0x0328};
inline constexpr console::CallSite kOctaveRangeSite{0x0330};
inline constexpr console::CallSite kLengthRangeSite{0x0338};
inline constexpr console::CallSite kTempoRangeSite{0x0340};
inline constexpr console::CallSite kPauseRangeSite{0x0348};
inline constexpr console::CallSite kNoteNumberRangeSite{0x0350};
inline constexpr console::CallSite kNoteLengthRangeSite{0x0358};
inline constexpr console::CallSite kRefusedAccidentalSite{0x0360};
inline constexpr console::CallSite kToneNegativeDurationSite{0x0380};
inline constexpr console::CallSite kToneDurationOverflowSite{0x0388};
inline constexpr console::CallSite kToneDurationTooLongSite{0x0390};
inline constexpr console::CallSite kToneFrequencySite{0x0398};

}  // namespace vurnu::sound
