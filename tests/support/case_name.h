// SPDX-License-Identifier: GPL-2.0-or-later
// Names for the cases of a parameterised suite, made from what each case is about (a music
// string, the bytes a terminal sends, a description): GoogleTest and ctest then list
// "MusicThatPlays.QueuesExactlyTheseEntries/16_N0_semi_8_dot" instead of ".../16". A name may
// hold only letters, digits and underscores.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace vurnu::testing {

// A description as a case name: its words of letters and digits joined by underscores
// ("ctrl-c is a key" is "ctrl_c_is_a_key"). The descriptions of a suite must differ in them.
inline std::string CaseName(std::string_view description) {
  std::string name;
  bool gap = false;
  for (const char c : description) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (gap && !name.empty()) name += '_';
      gap = false;
      name += c;
    } else {
      gap = true;
    }
  }
  return name;
}

// The case's number in its suite, then the text the case is about with nothing left out:
// letters and digits as they are, spaces and tabs between words, punctuation by name, any
// other byte as its hex code. "N0;8." is "16_N0_semi_8_dot", "\x1B[A" "3_x1B_lbracket_A",
// "" "0_empty".
inline std::string CaseName(std::size_t index, std::string_view text) {
  constexpr std::string_view kPunctuation = ".;,#+-<>=&!?:/\\\"'()[]{}*%$@^~|`_";
  constexpr const char* kPunctuationNames[] = {
      "dot",     "semi",   "comma",  "hash",     "plus",     "minus",  "lt",     "gt",
      "eq",      "amp",    "excl",   "quest",    "colon",    "slash",  "bslash", "quote",
      "apos",    "lparen", "rparen", "lbracket", "rbracket", "lbrace", "rbrace", "star",
      "percent", "dollar", "at",     "caret",    "tilde",    "bar",    "grave",  "under"};
  static_assert(std::size(kPunctuationNames) == kPunctuation.size());
  std::string name = std::to_string(index);
  bool in_word = false;
  for (const char c : text) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      if (!in_word) name += '_';
      name += c;
      in_word = true;
      continue;
    }
    in_word = false;
    if (c == ' ' || c == '\t') continue;
    name += '_';
    if (const std::size_t mark = kPunctuation.find(c); mark != std::string_view::npos) {
      name += kPunctuationNames[mark];
    } else {
      constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<unsigned char>(c);
      name += 'x';
      name += kHex[byte >> 4];
      name += kHex[byte & 0xF];
    }
  }
  return text.empty() ? name + "_empty" : name;
}

}  // namespace vurnu::testing
