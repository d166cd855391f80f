// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/cp437.h"

#include <stdexcept>

namespace vurnu::machine {

// Converts text between code page 437 and UTF-8, one character at a time by way of its Unicode
// value. Towards UTF-8 every byte has a result; towards code page 437 the first character that
// cannot be converted throws, and the partial output is lost.
char32_t Cp437ToUnicode(std::uint8_t byte) {
  return kCp437ToUnicode[byte];
}

// Surrogates and values above 10FFFFh are not rejected here, so callers must not pass them.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    // For example, E9h gives C3h (C0h | 3) and A9h (80h | 29h).
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string Cp437ToUtf8(std::string_view cp437) {
  std::string out;
  out.reserve(cp437.size());
  for (char byte : cp437) {
    // Where char is signed, a byte such as 84h would be negative and pass the test for control
    // bytes below.
    const auto code = static_cast<std::uint8_t>(byte);
    // Transcripts keep control bytes as themselves; only printable bytes map to symbols.
    AppendUtf8(out, code < 0x20 ? char32_t{code} : Cp437ToUnicode(code));
  }
  return out;
}

std::string Utf8ToCp437(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    std::size_t used = 1;
    const auto character = DecodeUtf8(utf8, used);
    if (!character) throw std::invalid_argument("malformed UTF-8");
    const auto byte = UnicodeToCp437(*character);
    if (!byte) throw std::invalid_argument("character not in code page 437");
    out.push_back(static_cast<char>(*byte));
    // At least one byte is removed each time, so the loop ends.
    utf8.remove_prefix(used);
  }
  return out;
}

}  // namespace vurnu::machine
