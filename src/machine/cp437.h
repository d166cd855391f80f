// SPDX-License-Identifier: GPL-2.0-or-later
// Code page 437 and Unicode: the glyph each byte shows, and the byte a typed character gives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vurnu::machine {

// The character a code page 437 byte shows on screen (01h-1Fh as their VGA symbols).
char32_t Cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte for a Unicode character, if the code page has it.
std::optional<std::uint8_t> UnicodeToCp437(char32_t character);

// Code page 437 text as UTF-8, for transcripts and terminals.
std::string Cp437ToUtf8(std::string_view cp437);
// Decodes one UTF-8 character from the front of `text`; nullopt for a malformed sequence.
// `consumed` receives the bytes used (at least 1, so a caller can skip bad bytes).
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& consumed);
void AppendUtf8(std::string& out, char32_t character);
// UTF-8 text (such as the game's literals as written in the source) as code page 437 bytes.
// Throws std::invalid_argument for a character the code page lacks or malformed UTF-8.
std::string Utf8ToCp437(std::string_view utf8);

}  // namespace vurnu::machine
