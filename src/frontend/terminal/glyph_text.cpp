// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/glyph_text.h"

#include <cctype>
#include <string>
#include <string_view>

#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

bool NamesUtf8(std::string_view name) {
  std::string lower;
  // Locale names spell the charset both ways, as in en_US.UTF-8 and en_US.utf8, hence the folding
  // and the two searches. The cast to unsigned char keeps bytes above 7Fh from reaching
  // std::tolower as negative values, which is undefined.
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower.find("utf-8") != std::string::npos || lower.find("utf8") != std::string::npos;
}

// 01h-1Fh: the VGA pictures of the control codes, as ASCII.
constexpr std::string_view kControlLikeness = " oo****o0o0*!!!*><|!!$-|^v><-^v";
// 80h-AFh: accented letters and signs.
constexpr std::string_view kHighLikeness = "CueaaaaceeeiiiAAEaAooouuyOUcLYPfaiounNao?++//!<>";

}  // namespace

TerminalCharset CharsetFrom(const char* lc_all, const char* lc_ctype, const char* lang) {
  for (const char* name : {lc_all, lc_ctype, lang}) {
    // An empty variable counts as unset. The first non-empty one settles the matter even when it
    // names no UTF-8: LC_ALL=C with LANG=en_US.UTF-8 gives ASCII.
    if (name != nullptr && *name != '\0') {
      return NamesUtf8(name) ? TerminalCharset::kUtf8 : TerminalCharset::kAscii;
    }
  }
  return TerminalCharset::kAscii;
}

char AsciiLikeness(std::uint8_t cp437) {
  if (cp437 == 0 || cp437 == 0xFF) return ' ';
  if (cp437 < 0x20) return kControlLikeness[cp437];
  if (cp437 < 0x7F) return static_cast<char>(cp437);
  if (cp437 == 0x7F) return '^';
  // The table starts at 80h: 81h (ü) takes index 1 and gives u.
  if (cp437 < 0xB0) return kHighLikeness[cp437 - 0x80];
  const char32_t symbol = machine::Cp437ToUnicode(cp437);
  if (symbol >= 0x2580 && symbol <= 0x259F) return '#';  // blocks and shades
  // Only plain horizontal and vertical lines keep their direction; corners, tees, crossings and
  // the mixed single and double joints all become +.
  if (symbol >= 0x2500 && symbol <= 0x257F) {
    if (symbol == 0x2500 || symbol == 0x2550) return '-';
    if (symbol == 0x2502 || symbol == 0x2551) return '|';
    return '+';
  }
  switch (symbol) {
    case U'ß':
      return 'B';
    case U'µ':
      return 'u';
    case U'±':
      return '+';
    case U'÷':
      return '/';
    case U'°':
      return 'o';
    case U'·':
    case U'∙':
      return '.';
    case U'≥':
      return '>';
    case U'≤':
      return '<';
    case U'≈':
    case U'≡':
      return '=';
    case U'√':
      return 'v';
    case U'²':
      return '2';
    case U'ⁿ':
      return 'n';
    // Symbols with no case above, such as the Greek Γ, end here.
    default:
      return '?';
  }
}

char32_t TerminalCharacter(std::uint8_t cp437, TerminalCharset charset) {
  if (charset == TerminalCharset::kAscii) return static_cast<char32_t>(AsciiLikeness(cp437));
  if (cp437 == 0) return U' ';
  if (cp437 == 0xFF) return U' ';  // the no-break space shows as a blank cell
  return machine::Cp437ToUnicode(cp437);
}

}  // namespace vurnu::frontend
