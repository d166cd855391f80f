// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/key_script.h"

#include <charconv>
#include <utility>

#include "machine/cp437.h"
#include "machine/pc_keyboard.h"

namespace vurnu::app {
namespace {

using machine::BiosKey;
using machine::PcKey;
using machine::PcModifiers;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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
  const std::optional<BiosKey> typed = machine::BiosKeyOf({*key, modifiers});
  if (!typed) throw KeyScriptError("the PC keyboard has no key {" + std::string(name) + "}");
  return *typed;
}

BiosKey PlainKey(PcKey key) {
  return *machine::BiosKeyOf({key, {}});
}

KeyScriptAction KeyAction(BiosKey key) {
  return {KeyScriptAction::Kind::kKey, key, 0};
}

KeyScriptAction ParseBraced(std::string_view inside) {
  if (inside.starts_with("wait ")) {
    const std::string_view digits = inside.substr(5);
    std::uint32_t ms = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), ms);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
      throw KeyScriptError("bad {wait MS}: \"" + std::string(inside) + "\"");
    }
    return {KeyScriptAction::Kind::kWait, {0, 0}, ms};
  }
  if (inside.starts_with("scan ")) return KeyAction({0, ParseHexByte(inside.substr(5))});
  return KeyAction(NamedKey(inside));
}

KeyScriptLine ParseLine(std::string_view line) {
  KeyScriptLine actions;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == '\\') {
      if (i + 1 >= line.size()) throw KeyScriptError("a backslash ends the line");
      const char escaped = line[i + 1];
      i += 2;
      switch (escaped) {
        case 'e':
          actions.push_back(KeyAction(PlainKey(PcKey::kEscape)));
          break;
        case 'r':
          actions.push_back(KeyAction(PlainKey(PcKey::kEnter)));
          break;
        case 't':
          actions.push_back(KeyAction(PlainKey(PcKey::kTab)));
          break;
        case 'b':
          actions.push_back(KeyAction(PlainKey(PcKey::kBackspace)));
          break;
        case '\\':
        case '{':
          actions.push_back(KeyAction(machine::CharacterKey(static_cast<std::uint8_t>(escaped))));
          break;
        case 'x':
          actions.push_back(KeyAction(machine::CharacterKey(ParseHexByte(line.substr(i, 2)))));
          i += 2;
          break;
        default:
          throw KeyScriptError(std::string("unknown escape \\") + escaped);
      }
    } else if (c == '{') {
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos) throw KeyScriptError("a { without its }");
      actions.push_back(ParseBraced(line.substr(i + 1, close - i - 1)));
      i = close + 1;
    } else {
      std::size_t used = 1;
      const auto character = machine::DecodeUtf8(line.substr(i), used);
      if (!character) throw KeyScriptError("malformed UTF-8");
      const auto byte = machine::UnicodeToCp437(*character);
      if (!byte) throw KeyScriptError("a character code page 437 does not have");
      actions.push_back(KeyAction(machine::CharacterKey(*byte)));
      i += used;
    }
  }
  return actions;
}

}  // namespace

KeyScript KeyScript::Parse(std::string_view text) {
  KeyScript script;
  int line_number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.starts_with('#')) continue;
    try {
      script.lines_.push_back(ParseLine(line));
    } catch (const KeyScriptError& error) {
      throw KeyScriptError("line " + std::to_string(line_number) + ": " + error.what());
    }
  }
  return script;
}

KeyScriptLine KeyScript::TakeNextLine() {
  KeyScriptLine line = std::move(lines_.front());
  lines_.pop_front();
  return line;
}

}  // namespace vurnu::app
