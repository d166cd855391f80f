// SPDX-License-Identifier: GPL-2.0-or-later
// A line the game prints, in every language it can be played in. The game's code writes each
// line in Finnish, as the original has it; the translations are found while the program is
// compiled, so a line that a catalogue lacks, or one the screen cannot show, stops the build.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

#include "game/catalogue.h"
#include "game/catalogue_en.h"  // generated from po/en.po
#include "game/language.h"

namespace vurnu::game {

namespace text_checks {

// Not constexpr on purpose: reaching one of these while a GameText is being compiled stops the
// build, and the compiler's message names the function and the line being built.
void ThisLineHasNoTranslationInTheCatalogue();
void ThisLineIsNotOneRowOfCodePage437();

consteval std::string_view TranslationOf(std::span<const CatalogueEntry> catalogue,
                                         std::string_view finnish) {
  for (const CatalogueEntry& entry : catalogue) {
    if (entry.finnish == finnish) return entry.translation;
  }
  ThisLineHasNoTranslationInTheCatalogue();
  return {};
}

}  // namespace text_checks

class GameText {
 public:
  // Implicit, so a Finnish literal stands wherever a line is printed.
  consteval GameText(const char* finnish_utf8) : texts_{} {
    const std::string_view finnish = finnish_utf8;
    if (!IsShowableInCp437(finnish) || !FitsOnOneRow(finnish)) {
      text_checks::ThisLineIsNotOneRowOfCodePage437();
    }
    texts_[Index(Language::kFinnish)] = finnish;
    // An empty line is empty in every language (and "" is a catalogue's header, not a line).
    if (finnish.empty()) return;
    texts_[Index(Language::kEnglish)] = text_checks::TranslationOf(kEnglishCatalogue, finnish);
  }

  // UTF-8.
  constexpr std::string_view In(Language language) const { return texts_[Index(language)]; }

 private:
  static constexpr std::size_t Index(Language language) {
    return static_cast<std::size_t>(language);
  }

  std::array<std::string_view, kLanguageCount> texts_;
};

}  // namespace vurnu::game
