// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/music_reader.h"

#include <algorithm>

#include "sound/call_sites.h"

namespace vurnu::sound {
namespace {

// Scans a music string through one shared position. Peek() moves it past blanks and leaves it on
// the character reported, so Take() is a single step that must follow a Peek() that found
// something. The number readers build on this pair, which lets blanks stand between signs, digits
// and dots.
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return c >= 'A' && c <= 'Z';
}

// Far beyond every range; long runs of digits stay out of range without overflowing.
constexpr long kDigitValueCap = 1'000'000;

}  // namespace

std::optional<char> MusicReader::Peek() {
  while (position_ < music_.size() && IsBlank(music_[position_])) ++position_;
  if (position_ == music_.size()) return std::nullopt;
  const char c = music_[position_];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool MusicReader::TakeIf(char wanted) {
  if (Peek() != wanted) return false;
  Take();
  return true;
}

long MusicReader::ReadDigits() {
  long value = 0;
  for (std::optional<char> c = Peek(); c && IsDigit(*c); c = Peek()) {
    // Once at the cap, another digit makes at most 10,000,009 before min() cuts it back.
    value = std::min(value * 10 + (*c - '0'), kDigitValueCap);
    Take();
  }
  TakeIf(';');
  return value;
}

int MusicReader::ReadCommandNumber(int min, int max, console::CallSite range_site) {
  const std::optional<char> first = Peek();
  if (!first || IsLetter(*first))
    console::FatalError(console::kIllegalFunctionCall, kMissingNumberSite);
  bool negative = false;
  for (std::optional<char> c = Peek(); c == '+' || c == '-'; c = Peek()) {
    if (c == '-') negative = true;
    Take();
  }
  // Numeric variable references are not supported.
  if (Peek() == '=') console::FatalError(console::kIllegalFunctionCall, kVariableReferenceSite);
  const long value = negative ? -ReadDigits() : ReadDigits();
  if (value < min || value > max) console::FatalError(console::kIllegalFunctionCall, range_site);
  return static_cast<int>(value);
}

int MusicReader::ReadLengthSuffix(int max, console::CallSite range_site) {
  // No sign is read here, so the value cannot fall below 0.
  const long value = ReadDigits();
  if (value > max) console::FatalError(console::kIllegalFunctionCall, range_site);
  return static_cast<int>(value);
}

int MusicReader::ReadDots() {
  int dots = 0;
  while (TakeIf('.')) ++dots;
  return dots;
}

}  // namespace vurnu::sound
