// SPDX-License-Identifier: GPL-2.0-or-later
// A translation catalogue as the build compiles it from po/<code>.po: the game's Finnish lines
// with their translations, and the checks every translation must pass to be built in.
#pragma once

#include <cstddef>
#include <string_view>

#include "machine/cp437.h"

namespace vurnu::game {

struct CatalogueEntry {
  std::string_view finnish;      // UTF-8, exactly as the game has it
  std::string_view translation;  // UTF-8
};

// Every line the game prints starts in column 1 of the 80-column screen; one of at most this
// many characters takes one row, as every Finnish line does.
inline constexpr std::size_t kScreenColumns = 80;

// Well-formed UTF-8 only: no overlong forms, no surrogates, nothing above U+10FFFF.
constexpr bool IsValidUtf8(std::string_view text) {
  while (!text.empty()) {
    std::size_t used = 1;
    const auto character = machine::DecodeUtf8(text, used);
    if (!character || *character > 0x10FFFF) return false;
    if (*character >= 0xD800 && *character <= 0xDFFF) return false;
    const std::size_t shortest = *character < 0x80      ? 1
                                 : *character < 0x800   ? 2
                                 : *character < 0x10000 ? 3
                                                        : 4;
    if (used != shortest) return false;
    text.remove_prefix(used);
  }
  return true;
}

// Valid UTF-8 whose every character is a printable glyph of code page 437.
constexpr bool IsShowableInCp437(std::string_view utf8) {
  if (!IsValidUtf8(utf8)) return false;
  while (!utf8.empty()) {
    std::size_t used = 1;
    const char32_t character = *machine::DecodeUtf8(utf8, used);
    if (character < 0x20 || character == 0x7F || !machine::UnicodeToCp437(character)) return false;
    utf8.remove_prefix(used);
  }
  return true;
}

// At most one screen row: the characters counted as the code page 437 bytes they become.
constexpr bool FitsOnOneRow(std::string_view utf8) {
  std::size_t characters = 0;
  while (!utf8.empty()) {
    std::size_t used = 1;
    machine::DecodeUtf8(utf8, used);
    ++characters;
    utf8.remove_prefix(used);
  }
  return characters <= kScreenColumns;
}

}  // namespace vurnu::game
