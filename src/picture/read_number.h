// SPDX-License-Identifier: GPL-2.0-or-later
// Reading numbers from a text file one item at a time, as the game reads its palette file.
#pragma once

#include <cstdint>
#include <string>

#include "picture/byte_source.h"

namespace vurnu::picture {

// Ends the file for the reader wherever it stands; it is never taken.
inline constexpr std::uint8_t kEndOfFileMark = 0x1A;

// The text of the next item, ended by a comma, a line end, a space or the end of the file.
// Leading blanks and anything past the part that can make a number are left out. Stops the
// program with error 62 when the file ends before the item starts.
std::string ReadItemText(ByteSource& file);

// The next item of `file` as a number. Stops the program with error 62, 6 or 13 (and a read
// failure of the file with its own error).
std::int16_t ReadNumber(ByteSource& file);

}  // namespace vurnu::picture
