// SPDX-License-Identifier: GPL-2.0-or-later
// The character a terminal shows for a code page 437 glyph: its Unicode symbol (the control
// codes as their VGA pictures too) where the locale is UTF-8, else an ASCII likeness.
#pragma once

#include <cstdint>

namespace vurnu::frontend {

enum class TerminalCharset { kUtf8, kAscii };

// From LC_ALL, LC_CTYPE and LANG as the C library reads them: the first one set decides.
TerminalCharset CharsetFrom(const char* lc_all, const char* lc_ctype, const char* lang);

char32_t TerminalCharacter(std::uint8_t cp437, TerminalCharset charset);

// The nearest ASCII character to a code page 437 glyph: letters without their marks, box
// lines as - | +, shades and blocks as #.
char AsciiLikeness(std::uint8_t cp437);

}  // namespace vurnu::frontend
