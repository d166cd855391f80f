// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/key_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/host_key_cases.h"

namespace vurnu::frontend {
namespace {

using machine::BiosKey;

using namespace vurnu::testing;  // the modifiers, Key() and Describe() of host key cases

// These tests check the two ways an SDL keyboard event becomes a PC BIOS key. MapKeyEvent handles
// keys known by their position, layout meaning and modifiers, and gives nothing for a key whose
// character arrives as text. MapTextInput covers that other half, turning UTF-8 text into code
// page 437 characters paired with a scan code handed to it. A KeyCase is one row for the first
// way, with no value in its last field where no key may be given. The modifier and scan code
// helpers have tests of their own.
struct KeyCase {
  // This becomes the GoogleTest name unchanged, so it may hold only letters, digits and
  // underscores, and no two rows may share one.
  std::string name;
  // The scancode is the key's place on the keyboard and the keycode is what the layout puts there.
  // They differ in CtrlLayoutLetter, where the place of Q carries an A: the result is 1 with scan
  // code 1Eh, both belonging to A.
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  HostModifiers modifiers;
  // No value means MapKeyEvent gives no key. That is not the same as Key(0, 0), which is a real
  // key, Ctrl-Break.
  std::optional<BiosKey> expected;
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }
};

class KeyEventTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyEventTest, TypesThePcKey) {
  const KeyCase& c = GetParam();
  const auto key = MapKeyEvent(c.scancode, c.keycode, c.modifiers);
  EXPECT_EQ(Describe(key), Describe(c.expected));
}

// Key takes the character, then the scan code; character 0 or E0h marks an extended key. Ctrl with
// a letter gives its place in the alphabet, so Q is 17 and Z is 26. F1 to F10 run in steps of one
// from 3Bh, with Shift from 54h, with Ctrl from 5Eh and with Alt from 68h, so Alt-F10 is 68h + 9 =
// 71h. F11 and F12 lie apart, from 85h. A row that mixes up text and key events would make a
// character typed twice or not at all.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyEventTest,
    ::testing::Values(
        // Keys without text of their own.
        KeyCase{"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, kNone, Key(13, 0x1C)},
        KeyCase{"KeypadEnter", SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, kNone, Key(13, 0xE0)},
        KeyCase{"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, kNone, Key(27, 0x01)},
        KeyCase{"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, kNone, Key(8, 0x0E)},
        KeyCase{"Tab", SDL_SCANCODE_TAB, SDLK_TAB, kNone, Key(9, 0x0F)},
        KeyCase{"ShiftTab", SDL_SCANCODE_TAB, SDLK_TAB, kShift, Key(0, 0x0F)},
        // Ctrl with a letter: 1-26 with the letter's scan code, by the layout's letter.
        KeyCase{"CtrlA", SDL_SCANCODE_A, SDLK_a, kCtrl, Key(1, 0x1E)},
        KeyCase{"CtrlC", SDL_SCANCODE_C, SDLK_c, kCtrl, Key(3, 0x2E)},
        KeyCase{"CtrlZ", SDL_SCANCODE_Z, SDLK_z, kCtrl, Key(26, 0x2C)},
        KeyCase{"CtrlWithShift", SDL_SCANCODE_Q, SDLK_q, HostModifiers{.shift = true, .ctrl = true},
                Key(17, 0x10)},
        KeyCase{"CtrlLayoutLetter", SDL_SCANCODE_Q, SDLK_a, kCtrl, Key(1, 0x1E)},
        KeyCase{"Ctrl2", SDL_SCANCODE_2, SDLK_2, kCtrl, Key(0, 0x03)},
        KeyCase{"CtrlPrtSc", SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, kCtrl, Key(0, 0x72)},
        // Alt with a letter, a digit, minus and equals.
        KeyCase{"AltA", SDL_SCANCODE_A, SDLK_a, kAlt, Key(0, 0x1E)},
        KeyCase{"AltM", SDL_SCANCODE_M, SDLK_m, kAlt, Key(0, 0x32)},
        KeyCase{"Alt1", SDL_SCANCODE_1, SDLK_1, kAlt, Key(0, 0x78)},
        KeyCase{"Alt0", SDL_SCANCODE_0, SDLK_0, kAlt, Key(0, 0x81)},
        KeyCase{"AltMinus", SDL_SCANCODE_MINUS, SDLK_MINUS, kAlt, Key(0, 0x82)},
        KeyCase{"AltEquals", SDL_SCANCODE_EQUALS, SDLK_EQUALS, kAlt, Key(0, 0x83)},
        // Alt with punctuation is an extended key the game drops, not the sign as text.
        KeyCase{"AltSemicolon", SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, kAlt, Key(0, 0x27)},
        // Function keys alone and with Shift, Ctrl, Alt.
        KeyCase{"F1", SDL_SCANCODE_F1, SDLK_F1, kNone, Key(0, 0x3B)},
        KeyCase{"F10", SDL_SCANCODE_F10, SDLK_F10, kNone, Key(0, 0x44)},
        KeyCase{"F11", SDL_SCANCODE_F11, SDLK_F11, kNone, Key(0, 0x85)},
        KeyCase{"F12", SDL_SCANCODE_F12, SDLK_F12, kNone, Key(0, 0x86)},
        KeyCase{"ShiftF1", SDL_SCANCODE_F1, SDLK_F1, kShift, Key(0, 0x54)},
        KeyCase{"CtrlF1", SDL_SCANCODE_F1, SDLK_F1, kCtrl, Key(0, 0x5E)},
        KeyCase{"AltF10", SDL_SCANCODE_F10, SDLK_F10, kAlt, Key(0, 0x71)},
        KeyCase{"ShiftF11", SDL_SCANCODE_F11, SDLK_F11, kShift, Key(0, 0x87)},
        KeyCase{"AltF12", SDL_SCANCODE_F12, SDLK_F12, kAlt, Key(0, 0x8C)},
        // The grey cursor block, marked E0h, and the keypad's with 0.
        KeyCase{"Up", SDL_SCANCODE_UP, SDLK_UP, kNone, Key(0xE0, 0x48)},
        KeyCase{"Home", SDL_SCANCODE_HOME, SDLK_HOME, kNone, Key(0xE0, 0x47)},
        KeyCase{"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kNone, Key(0xE0, 0x49)},
        KeyCase{"Left", SDL_SCANCODE_LEFT, SDLK_LEFT, kNone, Key(0xE0, 0x4B)},
        KeyCase{"Right", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kNone, Key(0xE0, 0x4D)},
        KeyCase{"End", SDL_SCANCODE_END, SDLK_END, kNone, Key(0xE0, 0x4F)},
        KeyCase{"Down", SDL_SCANCODE_DOWN, SDLK_DOWN, kNone, Key(0xE0, 0x50)},
        KeyCase{"PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kNone, Key(0xE0, 0x51)},
        KeyCase{"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, kNone, Key(0xE0, 0x52)},
        KeyCase{"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, kNone, Key(0xE0, 0x53)},
        KeyCase{"ShiftUp", SDL_SCANCODE_UP, SDLK_UP, kShift, Key(0xE0, 0x48)},
        KeyCase{"CtrlLeft", SDL_SCANCODE_LEFT, SDLK_LEFT, kCtrl, Key(0xE0, 0x73)},
        KeyCase{"CtrlRight", SDL_SCANCODE_RIGHT, SDLK_RIGHT, kCtrl, Key(0xE0, 0x74)},
        KeyCase{"CtrlEnd", SDL_SCANCODE_END, SDLK_END, kCtrl, Key(0xE0, 0x75)},
        KeyCase{"CtrlPgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, kCtrl, Key(0xE0, 0x76)},
        KeyCase{"CtrlHome", SDL_SCANCODE_HOME, SDLK_HOME, kCtrl, Key(0xE0, 0x77)},
        KeyCase{"CtrlPgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, kCtrl, Key(0xE0, 0x84)},
        KeyCase{"CtrlUp", SDL_SCANCODE_UP, SDLK_UP, kCtrl, Key(0xE0, 0x8D)},
        KeyCase{"CtrlDown", SDL_SCANCODE_DOWN, SDLK_DOWN, kCtrl, Key(0xE0, 0x91)},
        KeyCase{"KeypadUp", SDL_SCANCODE_KP_8, SDLK_KP_8, kNone, Key(0, 0x48)},
        KeyCase{"KeypadDel", SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, kNone, Key(0, 0x53)},
        KeyCase{"KeypadCtrlHome", SDL_SCANCODE_KP_7, SDLK_KP_7, kCtrl, Key(0, 0x77)},
        // Shift without Num Lock gives the keypad's digit, as Num Lock without Shift would.
        KeyCase{"KeypadShiftDigit", SDL_SCANCODE_KP_7, SDLK_KP_7, kShift, Key('7', 0x47)},
        KeyCase{"KeypadCtrlStar", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, kCtrl, Key(0, 0x96)},
        // Ctrl-Break, on Pause and on Scroll Lock.
        KeyCase{"CtrlPause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kCtrl, Key(0, 0)},
        KeyCase{"CtrlScrollLock", SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK, kCtrl, Key(0, 0)},
        // Keys whose character comes as text input, and keys that type nothing.
        KeyCase{"LetterT", SDL_SCANCODE_T, SDLK_t, kNone, std::nullopt},
        KeyCase{"ShiftT", SDL_SCANCODE_T, SDLK_t, kShift, std::nullopt},
        KeyCase{"Digit", SDL_SCANCODE_5, SDLK_5, kNone, std::nullopt},
        KeyCase{"KeypadDigitWithNumLock", SDL_SCANCODE_KP_8, SDLK_KP_8, kNumLock, std::nullopt},
        KeyCase{"KeypadStar", SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, kNone, std::nullopt},
        KeyCase{"AltGrLetter", SDL_SCANCODE_E, SDLK_e, kAltGr, std::nullopt},
        KeyCase{"CtrlAltLetter", SDL_SCANCODE_A, SDLK_a, HostModifiers{.ctrl = true, .alt = true},
                std::nullopt},
        KeyCase{"PauseAlone", SDL_SCANCODE_PAUSE, SDLK_PAUSE, kNone, std::nullopt},
        KeyCase{"ShiftKey", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, kShift, std::nullopt}),
    [](const ::testing::TestParamInfo<KeyCase>& case_info) { return case_info.param.name; });

TEST(ModifiersFromSdl, LeftAltIsAltAndRightAltIsAltGr) {
  // The two Alt keys must stay apart: left Alt makes extended keys such as Alt-A, while AltGr with
  // a letter is left to text input, as the AltGrLetter row shows.
  EXPECT_EQ(ModifiersFromSdl(KMOD_LALT), (HostModifiers{.alt = true}));
  EXPECT_EQ(ModifiersFromSdl(KMOD_RALT), (HostModifiers{.alt_gr = true}));
  // Some systems send AltGr as Ctrl plus right Alt: that is still AltGr, not Ctrl.
  EXPECT_EQ(ModifiersFromSdl(KMOD_LCTRL | KMOD_RALT), (HostModifiers{.alt_gr = true}));
  // Num Lock is carried along with the held keys because the keypad depends on it: keypad 8 is Up
  // without it, and text input with it.
  EXPECT_EQ(ModifiersFromSdl(KMOD_RSHIFT | KMOD_NUM),
            (HostModifiers{.shift = true, .num_lock = true}));
}

TEST(PcScanCodeAt, GivesTheUsPosition) {
  // The answer goes by position alone, with no layout involved, so it stays the same whatever
  // letter the key types.
  EXPECT_EQ(PcScanCodeAt(SDL_SCANCODE_T), 0x14);
  EXPECT_EQ(PcScanCodeAt(SDL_SCANCODE_SEMICOLON), 0x27);  // ö on a Finnish keyboard
  EXPECT_EQ(PcScanCodeAt(SDL_SCANCODE_SPACE), 0x39);
  // This is also the scan code of the grey Up key. In the table above the two differ only in the
  // character, 0 for the keypad and E0h for the grey key.
  EXPECT_EQ(PcScanCodeAt(SDL_SCANCODE_KP_8), 0x48);
  // A key that has no code here gives 0, which the caller must not take for a position.
  EXPECT_EQ(PcScanCodeAt(SDL_SCANCODE_F13), 0);
}

// Builds the expected keys in order, so a comparison checks their number and sequence as well as
// their values. An empty list stands for text that types nothing.
std::vector<BiosKey> Keys(std::initializer_list<std::pair<int, int>> pairs) {
  std::vector<BiosKey> keys;
  for (auto [character, scan] : pairs) keys.push_back(Key(character, scan));
  return keys;
}

// What the window's text input events type.
TEST(TextInput, TypesCodePage437WithTheGivenScanCode) {
  EXPECT_EQ(KeysOfText("T", 0x14), Keys({{'T', 0x14}}));
  EXPECT_EQ(KeysOfText("t", 0x14), Keys({{'t', 0x14}}));          // never case-folded
  EXPECT_EQ(KeysOfText("\xC3\xA4", 0x28), Keys({{0x84, 0x28}}));  // ä
  EXPECT_EQ(KeysOfText("\xC3\xB6\xC3\x84\xC3\x96", 0),
            Keys({{0x94, 0}, {0x8E, 0}, {0x99, 0}}));                          // öÄÖ
  EXPECT_EQ(KeysOfText("\xC3\xA5\xC3\x85", 0), Keys({{0x86, 0}, {0x8F, 0}}));  // åÅ
}

TEST(TextInput, DropsWhatTheCodePageLacksAndControlCharacters) {
  EXPECT_EQ(KeysOfText("\xE2\x82\xAC", 0x12), Keys({}));  // the euro sign
  EXPECT_EQ(KeysOfText("a\x01\x7F"
                       "b",
                       0),
            Keys({{'a', 0}, {'b', 0}}));
  EXPECT_EQ(KeysOfText("\xFF"
                       "c",
                       0),
            Keys({{'c', 0}}));  // a malformed byte
}

}  // namespace
}  // namespace vurnu::frontend
