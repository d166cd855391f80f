// SPDX-License-Identifier: GPL-2.0-or-later
// The languages the game can be played in. Finnish is the original and the default; every other
// language comes from a catalogue (po/<code>.po) compiled into the program.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vurnu::game {

enum class Language : std::uint8_t { kFinnish, kEnglish };

inline constexpr std::size_t kLanguageCount = 2;

struct LanguageCode {
  Language language;
  std::string_view code;  // as given on the command line and in the catalogue's file name
};

inline constexpr std::array<LanguageCode, kLanguageCount> kLanguageCodes{{
    {Language::kFinnish, "fi"},
    {Language::kEnglish, "en"},
}};
static_assert(
    [] {
      for (std::size_t i = 0; i < kLanguageCount; ++i) {
        if (static_cast<std::size_t>(kLanguageCodes[i].language) != i) return false;
        if (kLanguageCodes[i].code.empty()) return false;
      }
      return true;
    }(),
    "every language has its code, in the order of the Language values");

constexpr std::optional<Language> LanguageOfCode(std::string_view code) {
  for (const LanguageCode& entry : kLanguageCodes) {
    if (entry.code == code) return entry.language;
  }
  return std::nullopt;
}

}  // namespace vurnu::game
