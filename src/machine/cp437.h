// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 and Unicode: the glyph each byte shows, and the byte a typed character gives.
// The conversions towards code page 437 are constexpr, so texts built into the program can be
// checked while it is compiled.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/cp437_table.h"

namespace vurnu::machine {

// The character a code page 437 byte shows on screen (01h-1Fh as their VGA symbols).
char32_t Cp437ToUnicode(std::uint8_t byte);

// The code page 437 byte for a Unicode character, if the code page has it.
constexpr std::optional<std::uint8_t> UnicodeToCp437(char32_t character) {
  // Control characters are typed as themselves, not as the symbols 01h-1Fh show.
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  for (int byte = 0x80; byte < 256; ++byte) {
    if (kCp437ToUnicode[static_cast<std::size_t>(byte)] == character) {
      return static_cast<std::uint8_t>(byte);
    }
  }
  return std::nullopt;
}

// Code page 437 text as UTF-8, for transcripts and terminals.
std::string Cp437ToUtf8(std::string_view cp437);

// Decodes one UTF-8 character from the front of `text`; nullopt for a malformed sequence: a
// byte that leads none, a missing or stray continuation byte, or what RFC 3629 forbids (a
// longer form than the character needs, a surrogate, a code past U+10FFFF), so that one text
// can never be read as two different ones. `consumed` receives the bytes used (at least 1, so
// a caller can skip bad bytes).
constexpr std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& consumed) {
  consumed = 1;
  if (text.empty()) return std::nullopt;
  const auto lead = static_cast<std::uint8_t>(text[0]);
  if (lead < 0x80) return char32_t{lead};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t shortest_form_from = 0;  // the smallest code this length may carry
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
    shortest_form_from = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
    shortest_form_from = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    shortest_form_from = 0x10000;
  } else {
    return std::nullopt;
  }
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<std::uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  if (value < shortest_form_from || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  consumed = length;
  return value;
}

void AppendUtf8(std::string& out, char32_t character);
// UTF-8 text (such as the game's literals as written in the source) as code page 437 bytes.
// Throws std::invalid_argument for a character the code page lacks or malformed UTF-8.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace vurnu::machine
