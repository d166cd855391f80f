// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/error_messages.h"

#include <array>
#include <utility>

namespace vurnu::console {

// Turns error codes into fixed message texts. Numbered errors are looked up in a table, the two
// enum types go through switches, and a value that none of them knows ends at the same fallback
// text. Each result is a view of a string literal, so it stays valid for the whole run and nobody
// has to free it.
std::string_view ErrorMessage(std::uint16_t error_number) {
  // Change the count together with the list: with fewer pairs than the count, the rest would be
  // filled with number 0 and an empty text, and error 0 would then give an empty message.
  static constexpr std::array<std::pair<std::uint16_t, std::string_view>, 19> kMessages{{
      {5, "Illegal function call"},   {6, "Overflow"},
      {7, "Out of memory"},           {13, "Type mismatch"},
      {14, "Out of string space"},    {16, "String formula too complex"},
      {24, "Device timeout"},         {25, "Device fault"},
      {27, "Out of paper"},           {53, "File not found"},
      {54, "Bad file mode"},          {57, "Device I/O error"},
      {62, "Input past end of file"}, {68, "Device unavailable"},
      {70, "Permission denied"},      {71, "Disk not ready"},
      {72, "Disk-media error"},       {75, "Path/File access error"},
      {76, "Path not found"},
  }};
  for (const auto& [number, message] : kMessages) {
    if (number == error_number) return message;
  }
  return "Unprintable error";
}

std::string_view InternalErrorMessage(InternalError error) {
  switch (error) {
    case InternalError::kStringSpaceCorrupt:
      return "String space corrupt";
    case InternalError::kErrorInExeFile:
      return "Error in EXE file";
    case InternalError::kOutOfStackSpace:
      return "Out of stack space";
  }
  // Reached only by a value outside the enumerators, for example 9 cast from a plain error number.
  return "Unprintable error";
}

std::string_view StartupErrorMessage(StartupError error) {
  switch (error) {
    case StartupError::kRequiresDos210:
      return "Requires DOS 2.10 or later";
    case StartupError::kRunTimeInitialization:
      return "Error during run-time initialization";
    // The numbering is separate from that of ErrorMessage: this failure is 3 here, while the same
    // text belongs to 7 there. A stop's number means nothing without its kind.
    case StartupError::kOutOfMemory:
      return "Out of memory";
    case StartupError::kDosMemoryArena:
      return "DOS memory-arena error";
    case StartupError::kFarHeapCorrupt:
      return "Far heap corrupt";
  }
  return "Unprintable error";
}

}  // namespace vurnu::console
