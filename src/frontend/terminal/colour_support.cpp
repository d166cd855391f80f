// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/colour_support.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>

namespace vurnu::frontend {
namespace {

// Terminals that show 24-bit colour without saying so in COLORTERM, by the start of TERM.
constexpr std::array<std::string_view, 8> kTrueColourTerms = {
    "alacritty", "contour", "foot", "iterm2", "kitty", "wezterm", "xterm-kitty", "xterm-ghostty"};
// ... and by TERM_PROGRAM.
constexpr std::array<std::string_view, 6> kTrueColourPrograms = {"iTerm.app", "WezTerm", "vscode",
                                                                 "Hyper",     "ghostty", "Tabby"};
// VTE (GNOME Terminal, Tilix, ...) has understood 24-bit colour since 0.36.
constexpr int kFirstTrueColourVte = 3600;
constexpr int kTrueColourCount = 1 << 24;

bool HasFeature(std::string_view features, std::string_view wanted) {
  while (!features.empty()) {
    const std::size_t comma = features.find(',');
    if (features.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) break;
    features.remove_prefix(comma + 1);
  }
  return false;
}

int NumberOr(std::string_view text, int fallback) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() ? value : fallback;
}

bool NamesTrueColourTerminal(const ColourEnvironment& environment) {
  const std::string_view term = environment.term;
  if (term.ends_with("-direct")) return true;  // terminfo's own name for 24-bit entries
  const auto term_starts_with = [&](std::string_view name) { return term.starts_with(name); };
  if (std::any_of(kTrueColourTerms.begin(), kTrueColourTerms.end(), term_starts_with)) return true;
  if (std::find(kTrueColourPrograms.begin(), kTrueColourPrograms.end(), environment.term_program) !=
      kTrueColourPrograms.end()) {
    return true;
  }
  return NumberOr(environment.vte_version, 0) >= kFirstTrueColourVte ||
         !environment.konsole_version.empty() || !environment.wt_session.empty();
}

}  // namespace

ColourDepth ChooseColourDepth(const ColourEnvironment& environment) {
  if (environment.colorterm == "truecolor" || environment.colorterm == "24bit") {
    return ColourDepth::kTrueColour;
  }
  // tmux passes 24-bit colour on only where its own terminal shows it, and otherwise rounds it
  // to its palette channel by channel; what it found out about that terminal decides.
  if (environment.tmux_client_features && !environment.tmux_client_features->empty()) {
    const std::string_view features = *environment.tmux_client_features;
    if (HasFeature(features, "RGB")) return ColourDepth::kTrueColour;
    if (HasFeature(features, "256")) return ColourDepth::k256;
  }
  const TerminfoColours terminfo = environment.terminfo.value_or(TerminfoColours{});
  if (terminfo.rgb || terminfo.colours >= kTrueColourCount) return ColourDepth::kTrueColour;
  if (NamesTrueColourTerminal(environment)) return ColourDepth::kTrueColour;
  if (terminfo.colours >= 256 || environment.term.find("256color") != std::string::npos) {
    return ColourDepth::k256;
  }
  return ColourDepth::k16;
}

}  // namespace vurnu::frontend
