// SPDX-License-Identifier: GPL-2.0-or-later
// The keyboard's table against the PC's: for every key, its scan code and the word the BIOS's
// enhanced keyboard services return for it alone, with Shift, with Ctrl and with Alt, written
// as the IBM tables give them (scan code in the high byte, character in the low; ---- where the
// BIOS stores nothing).
#include "machine/pc_keyboard.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>

namespace vurnu::machine {
namespace {

// The fields are read with >>, so white space alone separates them: a key's name must be one word,
// and a key that stores nothing needs its ---- to keep the later columns in place. The line break
// that opens the string is skipped the same way.
constexpr const char* kPcTable = R"(
A 1E 1E61 1E41 1E01 1E00
B 30 3062 3042 3002 3000
C 2E 2E63 2E43 2E03 2E00
D 20 2064 2044 2004 2000
E 12 1265 1245 1205 1200
F 21 2166 2146 2106 2100
G 22 2267 2247 2207 2200
H 23 2368 2348 2308 2300
I 17 1769 1749 1709 1700
J 24 246A 244A 240A 2400
K 25 256B 254B 250B 2500
L 26 266C 264C 260C 2600
M 32 326D 324D 320D 3200
N 31 316E 314E 310E 3100
O 18 186F 184F 180F 1800
P 19 1970 1950 1910 1900
Q 10 1071 1051 1011 1000
R 13 1372 1352 1312 1300
S 1F 1F73 1F53 1F13 1F00
T 14 1474 1454 1414 1400
U 16 1675 1655 1615 1600
V 2F 2F76 2F56 2F16 2F00
W 11 1177 1157 1117 1100
X 2D 2D78 2D58 2D18 2D00
Y 15 1579 1559 1519 1500
Z 2C 2C7A 2C5A 2C1A 2C00
0 0B 0B30 0B29 ---- 8100
1 02 0231 0221 ---- 7800
2 03 0332 0340 0300 7900
3 04 0433 0423 ---- 7A00
4 05 0534 0524 ---- 7B00
5 06 0635 0625 ---- 7C00
6 07 0736 075E 071E 7D00
7 08 0837 0826 ---- 7E00
8 09 0938 092A ---- 7F00
9 0A 0A39 0A28 ---- 8000
Esc 01 011B 011B 011B 0100
Minus 0C 0C2D 0C5F 0C1F 8200
Equals 0D 0D3D 0D2B ---- 8300
Backspace 0E 0E08 0E08 0E7F 0E00
Tab 0F 0F09 0F00 9400 A500
LeftBracket 1A 1A5B 1A7B 1A1B 1A00
RightBracket 1B 1B5D 1B7D 1B1D 1B00
Enter 1C 1C0D 1C0D 1C0A 1C00
Semicolon 27 273B 273A ---- 2700
Apostrophe 28 2827 2822 ---- 2800
Grave 29 2960 297E ---- 2900
Backslash 2B 2B5C 2B7C 2B1C 2B00
Comma 33 332C 333C ---- 3300
Period 34 342E 343E ---- 3400
Slash 35 352F 353F ---- 3500
Space 39 3920 3920 3920 3920
NonUsBackslash 56 565C 567C ---- ----
F1 3B 3B00 5400 5E00 6800
F2 3C 3C00 5500 5F00 6900
F3 3D 3D00 5600 6000 6A00
F4 3E 3E00 5700 6100 6B00
F5 3F 3F00 5800 6200 6C00
F6 40 4000 5900 6300 6D00
F7 41 4100 5A00 6400 6E00
F8 42 4200 5B00 6500 6F00
F9 43 4300 5C00 6600 7000
F10 44 4400 5D00 6700 7100
F11 57 8500 8700 8900 8B00
F12 58 8600 8800 8A00 8C00
Ins 52 52E0 52E0 92E0 A200
Del 53 53E0 53E0 93E0 A300
Home 47 47E0 47E0 77E0 9700
End 4F 4FE0 4FE0 75E0 9F00
PgUp 49 49E0 49E0 84E0 9900
PgDn 51 51E0 51E0 76E0 A100
Up 48 48E0 48E0 8DE0 9800
Down 50 50E0 50E0 91E0 A000
Left 4B 4BE0 4BE0 73E0 9B00
Right 4D 4DE0 4DE0 74E0 9D00
Keypad0 52 5200 5230 9200 ----
Keypad1 4F 4F00 4F31 7500 ----
Keypad2 50 5000 5032 9100 ----
Keypad3 51 5100 5133 7600 ----
Keypad4 4B 4B00 4B34 7300 ----
Keypad5 4C ---- 4C35 8F00 ----
Keypad6 4D 4D00 4D36 7400 ----
Keypad7 47 4700 4737 7700 ----
Keypad8 48 4800 4838 8D00 ----
Keypad9 49 4900 4939 8400 ----
KeypadPeriod 53 5300 532E 9300 ----
KeypadPlus 4E 4E2B 4E2B 9000 4E00
KeypadMinus 4A 4A2D 4A2D 8E00 4A00
KeypadMultiply 37 372A 372A 9600 3700
KeypadDivide 35 E02F E02F 9500 A400
KeypadEnter 1C E00D E00D E00A A600
PrtSc 37 ---- ---- 7200 ----
ScrollLock 46 ---- ---- 0000 ----
Break 45 ---- ---- 0000 ----
)";

// Writes a key as the table does, so that the two compare as strings: scan code 1Eh with character
// 61h becomes "1E61", in upper-case hex, and no key becomes "----".
std::string Word(const std::optional<BiosKey>& key) {
  if (!key) return "----";
  char text[8];
  std::snprintf(text, sizeof text, "%02X%02X", key->scan_code, key->character);
  return text;
}

// Checks both ways: each row must match what the keyboard code returns, and each key number must
// have had a row.
TEST(PcKeyboard, EveryKeyIsThePcsWithEachModifier) {
  std::istringstream table(kPcTable);
  // Indexed by the key's enum value, so the keys must number from 0 to kPcKeyCount - 1 without
  // gaps.
  std::array<bool, kPcKeyCount> seen{};
  std::string name;
  std::string scan;
  std::array<std::string, 4> words;
  // A row cut short at the end fails to read and ends the loop as the end of the table does; its
  // key then stays unmarked and is reported below.
  while (table >> name >> scan >> words[0] >> words[1] >> words[2] >> words[3]) {
    const std::optional<PcKey> key = KeyNamed(name);
    // An assertion and not an expectation, because the key is dereferenced and used as an index
    // right after.
    ASSERT_TRUE(key) << name;
    seen[static_cast<std::size_t>(*key)] = true;
    char scan_text[4];
    std::snprintf(scan_text, sizeof scan_text, "%02X", ScanCodeOf(*key));
    EXPECT_EQ(scan_text, scan) << name;
    // In the order of the table's last four columns, so that modifiers[i] belongs to words[i]; the
    // form number in a failure message is this index.
    const PcModifiers modifiers[] = {{}, {.shift = true}, {.ctrl = true}, {.alt = true}};
    for (std::size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(Word(BiosKeyOf({*key, modifiers[i]})), words[i]) << name << " form " << i;
    }
  }
  // Catches a key that was added to the enum but not to the table.
  for (int i = 0; i < kPcKeyCount; ++i) {
    EXPECT_TRUE(seen[static_cast<std::size_t>(i)]) << "key number " << i << " is not in the table";
  }
}

// Keypad 7 gives 4700 alone and 4737 with Shift. Num Lock exchanges the two, so Num Lock together
// with Shift is back at 4700.
TEST(PcKeyboard, NumLockSwapsTheKeypadsDigitsAndCursorKeys) {
  EXPECT_EQ(Word(BiosKeyOf({PcKey::kKeypad7, {.num_lock = true}})), "4737");
  EXPECT_EQ(Word(BiosKeyOf({PcKey::kKeypad7, {.shift = true, .num_lock = true}})), "4700");
  // Home shares scan code 47h with keypad 7, but Num Lock must leave it as it is.
  EXPECT_EQ(Word(BiosKeyOf({PcKey::kHome, {.num_lock = true}})), "47E0");  // the grey key
  EXPECT_EQ(Word(BiosKeyOf({PcKey::kKeypadPlus, {.num_lock = true}})), "4E2B");
}

// The table has F1 as 5400 with Shift, 5E00 with Ctrl and 6800 with Alt. With several held, the
// word is that of the strongest one and not a mixture.
TEST(PcKeyboard, AltCountsBeforeCtrlAndCtrlBeforeShift) {
  EXPECT_EQ(Word(BiosKeyOf({PcKey::kF1, {.shift = true, .ctrl = true, .alt = true}})), "6800");
  EXPECT_EQ(Word(BiosKeyOf({PcKey::kF1, {.shift = true, .ctrl = true}})), "5E00");
}

// The opposite direction: from a character to the key and modifier that type it. 'A' gives the
// Shift word of A, 3 the Ctrl word of C, and 7Fh the Ctrl word of Backspace.
TEST(PcKeyboard, CharactersAreTypedOnTheirUsKeys) {
  struct Case {
    std::uint8_t character;
    const char* word;
  };
  // Where several keys give one character, the case fixes which one counts: '*' is Shift+8 (092A)
  // and not the keypad's 372A, 8 is Backspace (0E08) and not Ctrl+H (2308), and 10 is Ctrl+J
  // (240A) and not Ctrl+Enter (1C0A). The last three, 0, 84h and E0h, come back with scan code 0,
  // although the table has keys whose low byte is 00 or E0.
  const Case cases[] = {
      {'a', "1E61"}, {'A', "1E41"},  {'5', "0635"},  {'%', "0625"}, {' ', "3920"},  {'*', "092A"},
      {'+', "0D2B"}, {13, "1C0D"},   {27, "011B"},   {8, "0E08"},   {9, "0F09"},    {3, "2E03"},
      {10, "240A"},  {0x1E, "071E"}, {0x7F, "0E7F"}, {0, "0000"},   {0x84, "0084"}, {0xE0, "00E0"},
  };
  // The character is a byte, which a stream would print as a letter or a control code; int{} makes
  // the message show its number.
  for (const Case& c : cases)
    EXPECT_EQ(Word(CharacterKey(c.character)), c.word) << int{c.character};
}

}  // namespace
}  // namespace vurnu::machine
