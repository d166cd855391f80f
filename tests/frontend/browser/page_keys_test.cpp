// SPDX-License-Identifier: GPL-2.0-or-later
// What the page's key events type: KeyboardEvent.code names the key's place, .key the text the
// layout and Caps Lock give it.
#include "frontend/browser/page_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_key_cases.h"

namespace vurnu::frontend {
namespace {

using machine::BiosKey;

using namespace vurnu::testing;  // the modifiers, Key() and Describe() of host key cases

struct KeyDownCase {
  std::string name;
  std::string code;
  std::string key;
  HostModifiers modifiers;
  std::vector<BiosKey> expected;
};

class PageKeyDownTest : public ::testing::TestWithParam<KeyDownCase> {};

TEST_P(PageKeyDownTest, TypesWhatThePcKeyboardWould) {
  const KeyDownCase& c = GetParam();
  EXPECT_EQ(Describe(KeysOfKeyDown(c.code, c.key, c.modifiers)), Describe(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PageKeyDownTest,
    ::testing::Values(
        // Text as the layout and Caps Lock give it, with the scan code of its key.
        KeyDownCase{"CapitalLetter", "KeyE", "E", kShift, {Key('E', 0x12)}},
        KeyDownCase{"SmallLetter", "KeyE", "e", kNone, {Key('e', 0x12)}},
        KeyDownCase{"FinnishODiaeresis", "Semicolon", "\xC3\xB6", kNone, {Key(0x94, 0x27)}},
        KeyDownCase{"FinnishCapitalADiaeresis", "Quote", "\xC3\x84", kShift, {Key(0x8E, 0x28)}},
        KeyDownCase{"AltGrCharacter", "Digit2", "@", kAltGr, {Key('@', 0x03)}},
        KeyDownCase{"Space", "Space", " ", kNone, {Key(' ', 0x39)}},
        KeyDownCase{"KeypadDigitWithNumLock", "Numpad4", "4", kNumLock, {Key('4', 0x4B)}},
        KeyDownCase{"CharacterTheCodePageLacks", "KeyE", "\xE2\x82\xAC", kAltGr, {}},
        KeyDownCase{"DeadKey", "BracketRight", "Dead", kNone, {}},
        // Keys without text.
        KeyDownCase{"Enter", "Enter", "Enter", kNone, {Key(0x0D, 0x1C)}},
        KeyDownCase{"Esc", "Escape", "Escape", kNone, {Key(0x1B, 0x01)}},
        KeyDownCase{"Backspace", "Backspace", "Backspace", kNone, {Key(0x08, 0x0E)}},
        KeyDownCase{"ShiftTab", "Tab", "Tab", kShift, {Key(0x00, 0x0F)}},
        KeyDownCase{"GreyLeft", "ArrowLeft", "ArrowLeft", kNone, {Key(0xE0, 0x4B)}},
        KeyDownCase{"KeypadLeft", "Numpad4", "ArrowLeft", kNone, {Key(0x00, 0x4B)}},
        KeyDownCase{"F1", "F1", "F1", kNone, {Key(0x00, 0x3B)}},
        KeyDownCase{"CtrlBreak", "Pause", "Pause", kCtrl, {Key(0x00, 0x00)}},
        // Ctrl and Alt with the letter the layout puts on the key (A at Q's place).
        KeyDownCase{"CtrlLetterOfTheLayout", "KeyQ", "a", kCtrl, {Key(0x01, 0x1E)}},
        KeyDownCase{"CtrlC", "KeyC", "c", kCtrl, {Key(0x03, 0x2E)}},
        KeyDownCase{"AltLetter", "KeyX", "x", kAlt, {Key(0x00, 0x2D)}}),
    [](const ::testing::TestParamInfo<KeyDownCase>& case_info) { return case_info.param.name; });

TEST(PageKeyCodes, NameEveryPlaceOfThePcKeyboard) {
  EXPECT_EQ(PcKeyAtCode("KeyA"), machine::PcKey::kA);
  EXPECT_EQ(PcKeyAtCode("KeyZ"), machine::PcKey::kZ);
  EXPECT_EQ(PcKeyAtCode("Digit0"), machine::PcKey::kDigit0);
  EXPECT_EQ(PcKeyAtCode("Numpad9"), machine::PcKey::kKeypad9);
  EXPECT_EQ(PcKeyAtCode("F12"), machine::PcKey::kF12);
  EXPECT_EQ(PcKeyAtCode("IntlBackslash"), machine::PcKey::kNonUsBackslash);
  for (const char* foreign : {"", "Key", "Keya", "F0", "F13", "Digit10", "MetaLeft", "Lang1"}) {
    EXPECT_EQ(PcKeyAtCode(foreign), std::nullopt) << foreign;
  }
}

TEST(PageTypedText, TypesEachCharacterWithItsUsKey) {
  // The system's on-screen keyboard gives text without a key's place.
  EXPECT_EQ(Describe(KeysOfTypedText("Q1\xC3\xA4")),
            Describe({Key('Q', 0x10), Key('1', 0x02), Key(0x84, 0x00)}));
}

}  // namespace
}  // namespace vurnu::frontend
