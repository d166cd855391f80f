// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/terminal_keys.h"

#include <charconv>
#include <optional>

#include "machine/cp437.h"
#include "machine/pc_keyboard.h"

namespace vurnu::frontend {
namespace {

using machine::BiosKey;
using machine::kCtrlHeld;
using machine::KeyStroke;
using machine::kShiftHeld;
using machine::PcKey;
using machine::PcModifiers;

constexpr char kEsc = '\x1B';
constexpr char kBel = '\x07';
// Longer than any key's sequence: bytes beyond this are not a key.
constexpr std::size_t kLongestSequence = 32;

// The xterm modifier parameter is 1 + a bit set: Shift 1, Alt 2, Ctrl 4, Meta 8 (as Alt).
PcModifiers ModifiersFromParameter(int parameter) {
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return {
      .shift = (bits & 1) != 0, .ctrl = (bits & 4) != 0, .alt = (bits & 2) != 0 || (bits & 8) != 0};
}

std::optional<BiosKey> Press(PcKey key, PcModifiers modifiers = {}) {
  return machine::BiosKeyOf({key, modifiers});
}

std::optional<BiosKey> FunctionKeyWith(int number, PcModifiers modifiers) {
  return Press(machine::FunctionKey(number), modifiers);
}

// Alt with the key that typed `key`'s character; nullopt where the PC has no such key.
std::optional<BiosKey> AltWith(BiosKey key) {
  std::optional<KeyStroke> stroke = machine::StrokeTyping(key.character);
  if (!stroke) return std::nullopt;
  stroke->modifiers.alt = true;
  return machine::BiosKeyOf(*stroke);
}

std::vector<int> ParseParameters(std::string_view text) {
  std::vector<int> parameters;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(';', start), text.size());
    int value = 0;
    std::from_chars(text.data() + start, text.data() + end, value);
    parameters.push_back(value);
    start = end + 1;
  }
  return parameters;
}

// The VT220 "CSI n ~" numbers.
std::optional<BiosKey> TildeKey(int number, PcModifiers m) {
  switch (number) {
    case 1:
    case 7:
      return Press(PcKey::kHome, m);
    case 2:
      return Press(PcKey::kInsert, m);
    case 3:
      return Press(PcKey::kDelete, m);
    case 4:
    case 8:
      return Press(PcKey::kEnd, m);
    case 5:
      return Press(PcKey::kPageUp, m);
    case 6:
      return Press(PcKey::kPageDown, m);
    default:
      break;
  }
  if (number >= 11 && number <= 15) return FunctionKeyWith(number - 10, m);
  if (number >= 17 && number <= 21) return FunctionKeyWith(number - 11, m);
  if (number == 23 || number == 24) return FunctionKeyWith(number - 12, m);
  return std::nullopt;
}

// A final letter shared by CSI and SS3: the cursor keys and F1-F4.
std::optional<BiosKey> LetterKey(char final_byte, PcModifiers m) {
  switch (final_byte) {
    case 'A':
      return Press(PcKey::kUp, m);
    case 'B':
      return Press(PcKey::kDown, m);
    case 'C':
      return Press(PcKey::kRight, m);
    case 'D':
      return Press(PcKey::kLeft, m);
    case 'H':
      return Press(PcKey::kHome, m);
    case 'F':
      return Press(PcKey::kEnd, m);
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return FunctionKeyWith(final_byte - 'P' + 1, m);
    default:
      return std::nullopt;
  }
}

std::optional<BiosKey> CsiKey(std::string_view parameters, char final_byte) {
  if (!parameters.empty() && (parameters[0] < '0' || parameters[0] > ';')) return std::nullopt;
  for (char c : parameters) {
    if (c < '0' || c > ';') return std::nullopt;  // intermediate bytes: not a key
  }
  const std::vector<int> numbers = ParseParameters(parameters);
  const int first = numbers[0];
  const PcModifiers m = ModifiersFromParameter(numbers.size() > 1 ? numbers[1] : 1);
  switch (final_byte) {
    case '~':
      return TildeKey(first, m);
    case '^':  // rxvt: with Ctrl
      return TildeKey(first, kCtrlHeld);
    case '$':  // rxvt: with Shift
      return TildeKey(first, kShiftHeld);
    case 'Z':
      return Press(PcKey::kTab, kShiftHeld);
    case 'a':  // rxvt: Shift with the arrows
    case 'b':
    case 'c':
    case 'd':
      return LetterKey(static_cast<char>(final_byte - 'a' + 'A'), kShiftHeld);
    default:
      return LetterKey(final_byte, m);
  }
}

// The keypad in application mode, from SS3 j to SS3 y; its comma is not a PC key.
constexpr std::optional<PcKey> kApplicationKeypad[] = {
    PcKey::kKeypadMultiply, PcKey::kKeypadPlus,   std::nullopt,    PcKey::kKeypadMinus,
    PcKey::kKeypadPeriod,   PcKey::kKeypadDivide, PcKey::kKeypad0, PcKey::kKeypad1,
    PcKey::kKeypad2,        PcKey::kKeypad3,      PcKey::kKeypad4, PcKey::kKeypad5,
    PcKey::kKeypad6,        PcKey::kKeypad7,      PcKey::kKeypad8, PcKey::kKeypad9,
};

std::optional<BiosKey> Ss3Key(std::string_view parameters, char final_byte) {
  int modifier = 1;
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), modifier);
  const PcModifiers m = ModifiersFromParameter(modifier);
  if (final_byte >= 'a' && final_byte <= 'd') {  // rxvt: Ctrl with the arrows
    return LetterKey(static_cast<char>(final_byte - 'a' + 'A'), kCtrlHeld);
  }
  if (final_byte == 'M') return Press(PcKey::kKeypadEnter);
  if (final_byte >= 'j' && final_byte <= 'y') {
    // The keypad types its characters: as the PC's with Num Lock on.
    const auto key = kApplicationKeypad[final_byte - 'j'];
    if (!key) return machine::CharacterKey(',');
    return Press(*key, {.num_lock = true});
  }
  return LetterKey(final_byte, m);
}

// Bytes a UTF-8 sequence with this lead byte takes; 0 for a byte that leads none.
std::size_t Utf8Length(std::uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the key at the front of `bytes`: the bytes it took and the key, if any. Taking 0
// bytes means the key is not complete yet; with `at_end` it always takes some. A sequence too
// long for a key, or a terminal's string, is taken as far as it has come, and the rest of it is
// skipped as it comes.
struct Decoded {
  std::size_t used = 0;
  std::optional<BiosKey> key;
  TerminalKeyDecoder::Skipping then = TerminalKeyDecoder::Skipping::kNothing;
};

// The second bytes of ESC that open a string: OSC, DCS, APC, PM, SOS.
bool OpensString(char second) {
  return second == ']' || second == 'P' || second == '_' || second == '^' || second == 'X';
}

bool IsParameterByte(char byte) {
  return static_cast<std::uint8_t>(byte) >= 0x20 && static_cast<std::uint8_t>(byte) <= 0x3F;
}

bool IsFinalByte(char byte) {
  return static_cast<std::uint8_t>(byte) >= 0x40 && static_cast<std::uint8_t>(byte) <= 0x7E;
}

Decoded DecodePlain(std::string_view bytes, bool at_end) {
  const auto byte = static_cast<std::uint8_t>(bytes[0]);
  // Control bytes are Ctrl with their key (Ctrl-], Ctrl-^, ...), but for two the terminal sends
  // in place of another key.
  if (byte == 0x7F) return {1, Press(PcKey::kBackspace)};          // most terminals' Backspace
  if (byte == 0x00) return {1, Press(PcKey::kDigit2, kCtrlHeld)};  // Ctrl-2, Ctrl-@, Ctrl-Space
  if (byte < 0x80) return {1, machine::CharacterKey(byte)};
  std::size_t used = 1;
  std::optional<char32_t> character = machine::DecodeUtf8(bytes, used);
  if (!character) {
    const std::size_t length = Utf8Length(byte);
    bool prefix = length > bytes.size();
    for (std::size_t i = 1; prefix && i < bytes.size(); ++i) {
      prefix = (static_cast<std::uint8_t>(bytes[i]) & 0xC0) == 0x80;
    }
    if (prefix) return {at_end ? bytes.size() : 0, std::nullopt};
    // Not UTF-8 at all: a terminal in a Latin-1 locale.
    character = static_cast<char32_t>(byte);
    used = 1;
  }
  const auto cp437 = machine::UnicodeToCp437(*character);
  if (!cp437) return {used, std::nullopt};
  return {used, machine::CharacterKey(*cp437)};
}

// A CSI or SS3 sequence after its introducer at `start`: parameter bytes, then a final byte.
Decoded DecodeSequence(std::string_view bytes, std::size_t start, bool csi, bool at_end) {
  std::size_t end = start;
  while (end < bytes.size() && IsParameterByte(bytes[end])) ++end;
  // Decided on the bytes so far, whatever follows them: the same however the reads split it.
  if (end - start > kLongestSequence) {
    return {start + kLongestSequence + 1, std::nullopt,
            TerminalKeyDecoder::Skipping::kSequenceRest};
  }
  if (end == bytes.size()) return {at_end ? end : 0, std::nullopt};
  const char final_byte = bytes[end];
  if (!IsFinalByte(final_byte)) return {start, std::nullopt};  // broken off: drop the introducer
  const std::string_view parameters = bytes.substr(start, end - start);
  return {end + 1, csi ? CsiKey(parameters, final_byte) : Ss3Key(parameters, final_byte)};
}

Decoded DecodeEscape(std::string_view bytes, bool at_end) {
  if (bytes.size() == 1) {
    if (!at_end) return {0, std::nullopt};
    return {1, Press(PcKey::kEscape)};
  }
  const char second = bytes[1];
  if (second == '[') {
    // The Linux console's F1-F5: ESC [ [ A..E.
    if (bytes.size() >= 3 && bytes[2] == '[') {
      if (bytes.size() == 3) return {at_end ? 3u : 0u, std::nullopt};
      const char letter = bytes[3];
      if (letter >= 'A' && letter <= 'E') return {4, FunctionKeyWith(letter - 'A' + 1, {})};
      return {4, std::nullopt};
    }
    if (bytes.size() == 2 && at_end) return {2, std::nullopt};  // Alt-[: no PC key
    return DecodeSequence(bytes, 2, true, at_end);
  }
  if (second == 'O') {
    if (bytes.size() == 2) {
      if (!at_end) return {0, std::nullopt};
      return {2, AltWith(machine::CharacterKey('O'))};
    }
    return DecodeSequence(bytes, 2, false, at_end);
  }
  if (second == kEsc) return {1, Press(PcKey::kEscape)};
  // With nothing after it, Esc and the letter is Alt with it (Alt-P), as for any other key.
  if (OpensString(second) && bytes.size() > 2) {
    return {2, std::nullopt, TerminalKeyDecoder::Skipping::kString};
  }
  if (OpensString(second) && !at_end) return {0, std::nullopt};
  const Decoded plain = DecodePlain(bytes.substr(1), at_end);
  if (plain.used == 0) return plain;
  return {plain.used + 1, plain.key ? AltWith(*plain.key) : std::nullopt};
}

Decoded DecodeOne(std::string_view bytes, bool at_end) {
  if (bytes[0] == kEsc) return DecodeEscape(bytes, at_end);
  return DecodePlain(bytes, at_end);
}

}  // namespace

std::vector<BiosKey> TerminalKeyDecoder::Feed(std::string_view bytes) {
  kept_ += bytes;
  return Decode(false);
}

std::vector<BiosKey> TerminalKeyDecoder::Flush() {
  return Decode(true);
}

std::vector<BiosKey> TerminalKeyDecoder::Decode(bool at_end) {
  std::vector<BiosKey> keys;
  std::size_t position = 0;
  while (position < kept_.size()) {
    const std::string_view rest = std::string_view(kept_).substr(position);
    if (skipping_ != Skipping::kNothing) {
      const std::size_t skipped = Skip(rest, at_end);
      if (skipped == 0 && skipping_ != Skipping::kNothing) break;  // an Esc that may be ST
      position += skipped;
      continue;
    }
    const Decoded decoded = DecodeOne(rest, at_end);
    if (decoded.used == 0) break;
    if (decoded.key) keys.push_back(*decoded.key);
    skipping_ = decoded.then;
    position += decoded.used;
  }
  kept_.erase(0, position);
  if (at_end) {
    kept_.clear();
    skipping_ = Skipping::kNothing;
  }
  return keys;
}

std::size_t TerminalKeyDecoder::Skip(std::string_view rest, bool at_end) {
  if (skipping_ == Skipping::kSequenceRest) {
    // Its parameter bytes, then its final byte.
    std::size_t skipped = 0;
    while (skipped < rest.size() && IsParameterByte(rest[skipped])) ++skipped;
    if (skipped < rest.size()) {
      skipping_ = Skipping::kNothing;
      if (IsFinalByte(rest[skipped])) ++skipped;
    }
    return skipped;
  }
  // A string ends at BEL, or at an Esc: with a backslash that is ST; any other Esc ends the
  // string and begins what comes next, as terminals read it.
  const std::size_t stop = rest.find_first_of(std::string_view("\x07\x1B", 2));
  if (stop == std::string_view::npos) return rest.size();
  if (rest[stop] == kBel) {
    skipping_ = Skipping::kNothing;
    return stop + 1;
  }
  if (stop + 1 == rest.size() && !at_end) return stop;  // the Esc waits for the next byte
  skipping_ = Skipping::kNothing;
  return stop + 1 < rest.size() && rest[stop + 1] == '\\' ? stop + 2 : stop;
}

}  // namespace vurnu::frontend
