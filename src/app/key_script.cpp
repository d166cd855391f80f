// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/key_script.h"

#include <array>
#include <charconv>
#include <fstream>
#include <utility>
#include <vector>

#include "machine/cp437.h"
#include "machine/pc_keyboard.h"

namespace vurnu::app {
namespace {

using machine::BiosKey;
using machine::PcKey;
using machine::PcModifiers;
using ActionSink = std::function<bool(const KeyScriptAction&)>;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The digit's value, or -1 for a character that is not hexadecimal.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes exactly two digits, in either case: "1B" gives 1 * 16 + 11 = 27. The length is tested
// first, so a piece cut short by the end of a line throws instead of being indexed.
std::uint8_t ParseHexByte(std::string_view digits) {
  if (digits.size() != 2 || HexDigit(digits[0]) < 0 || HexDigit(digits[1]) < 0) {
    throw KeyScriptError("expected two hexadecimal digits, got \"" + std::string(digits) + "\"");
  }
  return static_cast<std::uint8_t>(HexDigit(digits[0]) * 16 + HexDigit(digits[1]));
}

// The BIOS key a named key gives: modifiers first, then the key's own name ({Ctrl-Left},
// {Shift-Tab}, {Alt-X}, {F1}).
BiosKey NamedKey(std::string_view name) {
  static constexpr std::pair<std::string_view, bool PcModifiers::*> kModifierPrefixes[] = {
      {"Shift-", &PcModifiers::shift}, {"Ctrl-", &PcModifiers::ctrl}, {"Alt-", &PcModifiers::alt}};
  PcModifiers modifiers;
  std::string_view rest = name;
  // Goes over the prefixes until a pass strips none, so they may come in any order.
  // {Ctrl-Shift-F1} loses "Ctrl-" in the first pass and "Shift-" in the second; the third finds
  // nothing and leaves "F1".
  for (bool found = true; found;) {
    found = false;
    for (const auto& [prefix, modifier] : kModifierPrefixes) {
      if (!rest.starts_with(prefix)) continue;
      modifiers.*modifier = true;
      rest.remove_prefix(prefix.size());
      found = true;
    }
  }
  const std::optional<PcKey> key = machine::KeyNamed(rest);
  if (!key) throw KeyScriptError("unknown key {" + std::string(name) + "}");
  // A known key can still lack a BIOS code with these modifiers, which is a different error from a
  // misspelt name.
  const std::optional<BiosKey> typed = machine::BiosKeyOf({*key, modifiers});
  if (!typed) throw KeyScriptError("the PC keyboard has no key {" + std::string(name) + "}");
  return *typed;
}

// The result is dereferenced unchecked, so pass only keys that have a BIOS code without modifiers.
BiosKey PlainKey(PcKey key) {
  return *machine::BiosKeyOf({key, {}});
}

KeyScriptAction KeyAction(BiosKey key) {
  return {KeyScriptAction::Kind::kKey, key, 0};
}

// "wait " and "scan " are told apart by their trailing space; anything else is looked up as a key
// name.
KeyScriptAction ParseBraced(std::string_view inside) {
  if (inside.starts_with("wait ")) {
    const std::string_view digits = inside.substr(5);
    std::uint32_t ms = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    // The whole rest has to be one number that fits 32 bits: "250" passes, while "250ms" stops
    // before the end and 4294967296 is out of range.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
      throw KeyScriptError("bad {wait MS}: \"" + std::string(inside) + "\"");
    }
    return {KeyScriptAction::Kind::kWait, {0, 0}, ms};
  }
  // A bare scan code has zero as its first member: {scan 3B} gives {0, 3Bh}.
  if (inside.starts_with("scan ")) return KeyAction({0, ParseHexByte(inside.substr(5))});
  return KeyAction(NamedKey(inside));
}

// A file in another encoding would type other keys than its writer saw.
void RequireUtf8(std::string_view line) {
  // Steps by whole characters, as DecodeUtf8 sets `used` to the length of each, so the byte
  // reported is the one at which decoding failed.
  for (std::size_t i = 0; i < line.size();) {
    std::size_t used = 1;
    if (!machine::DecodeUtf8(line.substr(i), used)) {
      static constexpr char kHex[] = "0123456789ABCDEF";
      const auto byte = static_cast<std::uint8_t>(line[i]);
      throw KeyScriptError(std::string("not UTF-8 (byte ") + kHex[byte >> 4] + kHex[byte & 15] +
                           "h)");
    }
    i += used;
  }
}

// The action at `i` in a line that RequireUtf8 passed; moves `i` past it.
KeyScriptAction ParseAction(std::string_view line, std::size_t& i) {
  const char c = line[i];
  if (c == '\\') {
    if (i + 1 >= line.size()) throw KeyScriptError("a backslash ends the line");
    const char escaped = line[i + 1];
    // Moves past the backslash and the letter before the switch, so that \x finds its digits at
    // `i`.
    i += 2;
    switch (escaped) {
      case 'e':
        return KeyAction(PlainKey(PcKey::kEscape));
      case 'r':
        return KeyAction(PlainKey(PcKey::kEnter));
      case 't':
        return KeyAction(PlainKey(PcKey::kTab));
      case 'b':
        return KeyAction(PlainKey(PcKey::kBackspace));
      case '\\':
      case '{':
        return KeyAction(machine::CharacterKey(static_cast<std::uint8_t>(escaped)));
      case 'x': {
        // At the end of the line substr gives fewer than two characters, and ParseHexByte then
        // throws.
        const std::uint8_t code = ParseHexByte(line.substr(i, 2));
        i += 2;
        return KeyAction(machine::CharacterKey(code));
      }
      default:
        throw KeyScriptError(std::string("unknown escape \\") + escaped);
    }
  }
  if (c == '{') {
    // The first } closes the name. A } with no { before it is typed as an ordinary character.
    const std::size_t close = line.find('}', i);
    if (close == std::string_view::npos) throw KeyScriptError("a { without its }");
    const std::string_view inside = line.substr(i + 1, close - i - 1);
    i = close + 1;
    return ParseBraced(inside);
  }
  std::size_t used = 1;
  // Dereferenced unchecked because RequireUtf8 has already decoded this line, and the escapes and
  // braces before it end on character boundaries.
  const char32_t character = *machine::DecodeUtf8(line.substr(i), used);
  const auto byte = machine::UnicodeToCp437(character);
  if (!byte) throw KeyScriptError("a character code page 437 does not have");
  i += used;
  return KeyAction(machine::CharacterKey(*byte));
}

// Hands the actions of a line that RequireUtf8 passed to `act`, until it returns false.
void ParseLine(std::string_view line, const ActionSink& act) {
  for (std::size_t i = 0; i < line.size();) {
    if (!act(ParseAction(line, i))) return;
  }
}

// The line that begins at `start` (without its line end, LF or CR LF) and where the next one
// begins.
struct LineAt {
  std::string_view line;
  std::size_t next;
};

// In "ab\r\ncd" the line at 0 is "ab" and the next begins at 4. A last line without a line end has
// the text's size as its next, which ends the callers' loops.
LineAt LineStartingAt(std::string_view text, std::size_t start) {
  const std::size_t end = text.find('\n', start);
  LineAt at{text.substr(start, end == std::string_view::npos ? end : end - start),
            end == std::string_view::npos ? text.size() : end + 1};
  if (at.line.ends_with('\r')) at.line.remove_suffix(1);
  return at;
}

// The name of each extended key's scan code that a name types, plain names first.
const std::array<std::string, 256>& ExtendedKeyNames() {
  static const std::array<std::string, 256> kNames = [] {
    std::array<std::string, 256> names;
    std::vector<std::string> keys = {"Up",   "Down", "Left", "Right", "Home", "End",
                                     "PgUp", "PgDn", "Ins",  "Del",   "Tab"};
    for (int f = 1; f <= 12; ++f) keys.push_back(std::string(1, 'F').append(std::to_string(f)));
    for (char letter = 'A'; letter <= 'Z'; ++letter) keys.emplace_back(1, letter);
    for (const std::string_view prefix : {"", "Shift-", "Ctrl-", "Alt-"}) {
      for (const std::string& key : keys) {
        std::string name(prefix);
        name.append(key);
        BiosKey typed{};
        try {
          typed = NamedKey(name);
        } catch (const KeyScriptError&) {
          continue;  // the PC has no such key
        }
        const bool extended = typed.character == 0 || typed.character == 0xE0;
        if (extended && typed.scan_code != 0 && names[typed.scan_code].empty()) {
          names[typed.scan_code] = name;
        }
      }
    }
    return names;
  }();
  return kNames;
}

std::string HexDigits(std::uint8_t code) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  return {kHex[code >> 4], kHex[code & 15]};
}

std::string HexEscape(std::uint8_t code) {
  return "\\x" + HexDigits(code);
}

}  // namespace

std::string KeyScriptTextOf(BiosKey key) {
  if (key.character == 0 && key.scan_code == 0) return "{Ctrl-Break}";
  // E0h and F0h with a scan code are grey keys; alone they are the characters alpha and the
  // identity sign, which the game reads as an unknown extended key, as typed.
  const bool prefix = key.character == 0xE0 || key.character == 0xF0;
  if (key.character == 0 || (prefix && key.scan_code != 0)) {
    const std::string& name = ExtendedKeyNames()[key.scan_code];
    if (!name.empty()) return "{" + name + "}";
    return "{scan " + HexDigits(key.scan_code) + "}";
  }
  switch (key.character) {
    case 0x1B:
      return "\\e";
    case 0x0D:
      return "\\r";
    case 0x09:
      return "\\t";
    case 0x08:
      return "\\b";
    case '\\':
      return "\\\\";
    case '{':
      return "\\{";
    case '#':
      return HexEscape(key.character);
    default:
      break;
  }
  if (key.character >= 0x01 && key.character <= 0x1A) {
    const char letter = static_cast<char>('A' + key.character - 1);
    return "{Ctrl-" + std::string(1, letter) + "}";
  }
  // Controls, and the two codes whose characters look like others (DEL's house, the
  // non-breaking space), by their codes.
  if (key.character < 0x20 || key.character == 0x7F || key.character == 0xFF) {
    return HexEscape(key.character);
  }
  return machine::Cp437ToUtf8(std::string(1, static_cast<char>(key.character)));
}

// Parses the whole script once with a sink that discards the actions, so a mistake on the last
// line is reported before any key is typed. Comment lines count in the line numbers, and they too
// must be UTF-8.
KeyScript::KeyScript(std::string text) : text_(std::move(text)) {
  // Skipped here, or the mark would be typed as a character and hide a # at the start of the first
  // line.
  if (std::string_view(text_).starts_with(kByteOrderMark)) next_line_ = kByteOrderMark.size();
  int line_number = 0;
  for (std::size_t start = next_line_; start < text_.size();) {
    const LineAt at = LineStartingAt(text_, start);
    ++line_number;
    try {
      RequireUtf8(at.line);
      if (!at.line.starts_with('#')) {
        ParseLine(at.line, [](const KeyScriptAction&) { return true; });
      }
    } catch (const KeyScriptError& error) {
      throw KeyScriptError("line " + std::to_string(line_number) + ": " + error.what());
    }
    start = at.next;
  }
  // From here on `next_line_` stands at a line that is not a comment, or at the end of the text.
  SkipComments();
}

KeyScript KeyScript::Parse(std::string text) {
  return KeyScript(std::move(text));
}

KeyScript KeyScript::Read(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw KeyScriptError("cannot read the key script " + path.string());
  // Read in pieces up to the limit, whatever size the file claims: a pipe claims none.
  std::string text;
  std::string piece(64 * 1024, '\0');
  while (file) {
    file.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    // The last read usually comes up short and sets the fail state, so what it did get is appended
    // before the loop tests the stream again.
    text.append(piece, 0, static_cast<std::size_t>(file.gcount()));
    // Tested after each piece, so the text never exceeds the limit by more than 64 KiB.
    if (text.size() > kMostBytes) {
      throw KeyScriptError(path.string() + ": longer than " + std::to_string(kMostBytes >> 20) +
                           " MiB, the most a key script may hold");
    }
  }
  // Reaching the end also sets the fail state; only bad() tells a real read error from it.
  if (file.bad()) throw KeyScriptError("cannot read the key script " + path.string());
  try {
    return Parse(std::move(text));
  } catch (const KeyScriptError& error) {
    throw KeyScriptError(path.string() + ": " + error.what());
  }
}

// An empty line is not a comment: it stays, and yields no actions when taken.
void KeyScript::SkipComments() {
  while (next_line_ < text_.size()) {
    const LineAt at = LineStartingAt(text_, next_line_);
    if (!at.line.starts_with('#')) return;
    next_line_ = at.next;
  }
}

void KeyScript::TakeNextLine(const std::function<bool(const KeyScriptAction&)>& act) {
  const LineAt at = LineStartingAt(text_, next_line_);
  // The position moves on before `act` is called, so even if `act` stops early or throws, the next
  // call takes the following line. At the end of the text the line is empty and `act` is not
  // called.
  next_line_ = at.next;
  SkipComments();
  ParseLine(at.line, act);  // checked when the script was read
}

}  // namespace vurnu::app
