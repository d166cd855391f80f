// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/key_script.h"

#include <array>
#include <charconv>
#include <utility>

#include "machine/cp437.h"

namespace vurnu::machine {
namespace {

// PC scan codes of the letter keys A..Z.
constexpr std::array<std::uint8_t, 26> kLetterScanCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};

// Grey cursor keys of an enhanced keyboard arrive with character E0h.
constexpr std::uint8_t kGreyKeyPrefix = 0xE0;

struct Named {
  std::string_view name;
  BiosKey key;
};

// Names are compared exactly, including case. The size is part of the type: raising it without
// adding an entry would leave an empty name, which {} would then match.
constexpr std::array<Named, 19> kNamedKeys = {{
    {"Up", {kGreyKeyPrefix, 0x48}},
    {"Down", {kGreyKeyPrefix, 0x50}},
    {"Left", {kGreyKeyPrefix, 0x4B}},
    {"Right", {kGreyKeyPrefix, 0x4D}},
    {"Home", {kGreyKeyPrefix, 0x47}},
    {"End", {kGreyKeyPrefix, 0x4F}},
    {"PgUp", {kGreyKeyPrefix, 0x49}},
    {"PgDn", {kGreyKeyPrefix, 0x51}},
    {"Ins", {kGreyKeyPrefix, 0x52}},
    {"Del", {kGreyKeyPrefix, 0x53}},
    {"Shift-Tab", {0, 0x0F}},
    {"Ctrl-Left", {kGreyKeyPrefix, 0x73}},
    {"Ctrl-Right", {kGreyKeyPrefix, 0x74}},
    {"Ctrl-Home", {kGreyKeyPrefix, 0x77}},
    {"Ctrl-End", {kGreyKeyPrefix, 0x75}},
    {"Ctrl-PgUp", {kGreyKeyPrefix, 0x84}},
    {"Ctrl-PgDn", {kGreyKeyPrefix, 0x76}},
    {"Ctrl-Break", {0, 0}},
    {"F11", {0, 0x85}},
}};

// Returns -1 for anything that is no hexadecimal digit, so callers test the result before they
// calculate with it.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length is tested first, which keeps both index reads in range. "1B" gives 1 * 16 + 11 = 27.
std::uint8_t ParseHexByte(std::string_view digits) {
  if (digits.size() != 2 || HexDigit(digits[0]) < 0 || HexDigit(digits[1]) < 0) {
    throw KeyScriptError("expected two hexadecimal digits, got \"" + std::string(digits) + "\"");
  }
  return static_cast<std::uint8_t>(HexDigit(digits[0]) * 16 + HexDigit(digits[1]));
}

KeyScriptAction KeyAction(BiosKey key) {
  return {KeyScriptAction::Kind::kKey, key, 0};
}

// Takes the text between the braces. The prefixes include their space, so a bare "wait" is looked
// up as a key name and refused as unknown.
KeyScriptAction ParseBraced(std::string_view inside) {
  if (inside.starts_with("wait ")) {
    const std::string_view digits = inside.substr(5);
    std::uint32_t ms = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    // from_chars stops at the first character that is no digit and still reports success, so "50x"
    // is caught only by comparing the end pointer. A number too large for 32 bits sets the error.
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
      throw KeyScriptError("bad {wait MS}: \"" + std::string(inside) + "\"");
    }
    return {KeyScriptAction::Kind::kWait, {0, 0}, ms};
  }
  if (inside.starts_with("scan ")) return KeyAction({0, ParseHexByte(inside.substr(5))});
  return KeyAction(NamedKey(inside));
}

// Reads from left to right, with i at the next unread byte. The end of the line adds no key, so a
// script that needs Enter writes \r, and an empty line gives an empty list.
KeyScriptLine ParseLine(std::string_view line) {
  KeyScriptLine actions;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\') {
      if (i + 1 >= line.size()) throw KeyScriptError("a backslash ends the line");
      const char escaped = line[i + 1];
      // Steps over the backslash and the letter before the switch, so that \x finds its digits at
      // i.
      i += 2;
      switch (escaped) {
        case 'e':
          actions.push_back(KeyAction(CharacterKey(27)));
          break;
        case 'r':
          actions.push_back(KeyAction(CharacterKey(13)));
          break;
        case 't':
          actions.push_back(KeyAction(CharacterKey(9)));
          break;
        case 'b':
          actions.push_back(KeyAction(CharacterKey(8)));
          break;
        case '\\':
        case '{':
          actions.push_back(KeyAction(CharacterKey(static_cast<std::uint8_t>(escaped))));
          break;
        case 'x':
          // Near the end of the line substr returns fewer than two characters, and ParseHexByte
          // then throws before i can pass the end.
          actions.push_back(KeyAction(CharacterKey(ParseHexByte(line.substr(i, 2)))));
          i += 2;
          break;
        default:
          throw KeyScriptError(std::string("unknown escape \\") + escaped);
      }
    } else if (c == '{') {
      // The first } closes the group, so groups do not nest. A } outside a group is an ordinary
      // character.
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos) throw KeyScriptError("a { without its }");
      actions.push_back(ParseBraced(line.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      // One key can take several bytes of the script: ä is two bytes in UTF-8 and one byte, 84h,
      // in code page 437.
      std::size_t used = 1;
      const auto character = DecodeUtf8(line.substr(i), used);
      if (!character) throw KeyScriptError("malformed UTF-8");
      const auto byte = UnicodeToCp437(*character);
      if (!byte) throw KeyScriptError("a character code page 437 does not have");
      actions.push_back(KeyAction(CharacterKey(*byte)));
      i += used;
    }
  }
  return actions;
}

}  // namespace

// Upper and lower case share a scan code: 'Q' and 'q' both give 10h. Characters without a rule
// here, such as punctuation and bytes from 80h up, keep scan code 0.
BiosKey CharacterKey(std::uint8_t character) {
  std::uint8_t scan = 0;
  if (character >= 'A' && character <= 'Z') {
    scan = kLetterScanCodes[character - 'A'];
  } else if (character >= 'a' && character <= 'z') {
    scan = kLetterScanCodes[character - 'a'];
  } else if (character >= 1 && character <= 26 && character != 8 && character != 9 &&
             character != 13) {
    // 8, 9 and 13 are left to the switch, because Backspace, Tab and Enter send the same
    // characters as Ctrl-H, Ctrl-I and Ctrl-M.
    scan = kLetterScanCodes[character - 1];  // Ctrl with a letter
  } else if (character >= '1' && character <= '9') {
    // '1' to '9' run from 02h, so '5' gives 06h. '0' follows '9' on the keyboard and has its own
    // case.
    scan = static_cast<std::uint8_t>(0x02 + (character - '1'));
  } else {
    switch (character) {
      case '0':
        scan = 0x0B;
        break;
      case 27:
        scan = 0x01;
        break;
      case 8:
        scan = 0x0E;
        break;
      case 9:
        scan = 0x0F;
        break;
      case 13:
        scan = 0x1C;
        break;
      case ' ':
        scan = 0x39;
        break;
      default:
        break;
    }
  }
  return {character, scan};
}

BiosKey NamedKey(std::string_view name) {
  for (const Named& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // F11 and F12 do not continue the codes of F1 to F10, so they are matched by name before the
  // number rule.
  if (name == "F12") return {0, 0x86};
  if (name.size() >= 2 && name[0] == 'F') {
    int number = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), number);
    if (error == std::errc{} && end == name.data() + name.size() && number >= 1 && number <= 10) {
      // F1 gives 3Bh and F10 gives 3Bh + 9 = 44h.
      return {0, static_cast<std::uint8_t>(0x3B + number - 1)};
    }
  }
  // Six characters put the letter at index 5: "Ctrl-C" gives character 3 and scan code 2Eh.
  // "Ctrl-H" keeps the letter's scan code 23h, while CharacterKey(8) gives Backspace's 0Eh.
  if (name.size() == 6 && name[5] >= 'A' && name[5] <= 'Z') {
    const int letter = name[5] - 'A';
    if (name.starts_with("Ctrl-")) {
      return {static_cast<std::uint8_t>(letter + 1), kLetterScanCodes[letter]};
    }
  }
  if (name.size() == 5 && name.starts_with("Alt-") && name[4] >= 'A' && name[4] <= 'Z') {
    // The character is 0, so only the scan code tells which letter was pressed with Alt.
    return {0, kLetterScanCodes[name[4] - 'A']};
  }
  throw KeyScriptError("unknown key {" + std::string(name) + "}");
}

KeyScript KeyScript::Parse(std::string_view text) {
  KeyScript script;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Without a further newline the rest of the text is the last line and the loop ends. A newline
    // at the very end adds no empty line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Skipped after counting, so the line numbers in errors match the text. Empty lines are kept
    // as lines without actions.
    if (line.starts_with('#')) continue;
    try {
      script.lines_.push_back(ParseLine(line));
    } catch (const KeyScriptError& error) {
      throw KeyScriptError("line " + std::to_string(line_number) + ": " + error.what());
    }
  }
  return script;
}

// The caller must know that a line is left, since front() and pop_front() need a non-empty
// container.
KeyScriptLine KeyScript::TakeNextLine() {
  KeyScriptLine line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

}  // namespace vurnu::machine
