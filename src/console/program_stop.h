// SPDX-License-Identifier: GPL-2.0-or-later
// How the program ends: every stop is thrown as a ProgramStop, which unwinds the game flow to
// the program's entry; the entry then runs the closing steps once.
#pragma once

#include <cstdint>

namespace vurnu::console {

// The place a stop was raised, reported after " at address ". Each call site that can fail
// has its own fixed offset; subsystems keep to their ranges:
// console 0100h-01FFh, game 0200h-02FFh, sound 0300h-03FFh, picture 0400h-04FFh.
struct CallSite {
  std::uint16_t offset;
};

enum class StopKind {
  kEnd,       // the orderly end: no report, no wait
  kFatal,     // a numbered error or a fatal internal error: report, then wait for a key
  kBreak,     // Ctrl-C or Ctrl-Break in a line input
  kInternal,  // a fatal internal error: reported like a numbered error, with its location
  kStartup,   // a start-up or memory failure: its message only, no location, no wait
};

// The fatal internal errors; carried in ProgramStop::error_number for kInternal.
enum class InternalError : std::uint16_t {
  kStringSpaceCorrupt = 1,
  kErrorInExeFile = 2,
  kOutOfStackSpace = 3,
};

// The start-up and memory failures; carried in ProgramStop::error_number for kStartup.
enum class StartupError : std::uint16_t {
  kRequiresDos210 = 1,
  kRunTimeInitialization = 2,
  kOutOfMemory = 3,
  kDosMemoryArena = 4,
  kFarHeapCorrupt = 5,
};

struct ProgramStop {
  StopKind kind;
  std::uint16_t error_number;  // kFatal: the error number; kInternal, kStartup: which failure
  CallSite site;
};

// Error numbers the program raises.
inline constexpr std::uint16_t kIllegalFunctionCall = 5;
inline constexpr std::uint16_t kOverflow = 6;
inline constexpr std::uint16_t kOutOfMemory = 7;
inline constexpr std::uint16_t kTypeMismatch = 13;
inline constexpr std::uint16_t kFileNotFound = 53;
inline constexpr std::uint16_t kBadFileMode = 54;
inline constexpr std::uint16_t kInputPastEndOfFile = 62;
inline constexpr std::uint16_t kPermissionDenied = 70;
inline constexpr std::uint16_t kPathFileAccessError = 75;
inline constexpr std::uint16_t kPathNotFound = 76;

[[noreturn]] inline void FatalError(std::uint16_t error_number, CallSite site) {
  throw ProgramStop{StopKind::kFatal, error_number, site};
}

[[noreturn]] inline void EndProgram() {
  throw ProgramStop{StopKind::kEnd, 0, CallSite{0}};
}

[[noreturn]] inline void BreakStop(CallSite site) {
  throw ProgramStop{StopKind::kBreak, 0, site};
}

}  // namespace vurnu::console
