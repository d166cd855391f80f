// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes terminals send for keys, read as the game's key strings.
#include "frontend/terminal/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_polling.h"
#include "machine/pc_keyboard.h"
#include "support/case_name.h"

namespace vurnu::frontend {
namespace {

// Feed and Flush in one: the keys a complete burst of bytes gives.
std::vector<machine::BiosKey> DecodeTerminalKeys(std::string_view bytes) {
  TerminalKeyDecoder decoder;
  std::vector<machine::BiosKey> keys = decoder.Feed(bytes);
  // Feed holds back bytes that may be the start of something longer, such as a lone Esc. Flush
  // settles them, and without it those keys would be missing from the result.
  for (const machine::BiosKey key : decoder.Flush()) keys.push_back(key);
  return keys;
}

// The key strings PollKey yields for the keys a byte sequence gives ("-" for a dropped key).
std::vector<std::string> KeyStrings(std::string_view bytes) {
  std::vector<std::string> strings;
  for (const machine::BiosKey key : DecodeTerminalKeys(bytes)) {
    const auto string = console::KeyStringFromBiosKey(key);
    // The "-" stands for a key that was decoded but has no key string, as with Ctrl-Up. Bytes that
    // decode to no key at all, like the euro sign, leave no entry in the list.
    strings.push_back(string ? *string : "-");
  }
  return strings;
}

std::string Extended(std::uint8_t scan) {
  // The brace list keeps the leading NUL as a character, giving a string of length 2. Built from a
  // C string literal, it would end at that NUL and come out empty.
  return std::string{'\0', static_cast<char>(scan)};
}

struct SequenceCase {
  const char* name;
  std::string bytes;
  std::vector<std::string> key_strings;
  // GoogleTest prints the parameter through this, so a failure shows the case's name and not raw
  // control bytes.
  friend void PrintTo(const SequenceCase& c, std::ostream* out) { *out << c.name; }
};

class TerminalSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(TerminalSequence, GivesTheKeyStrings) {
  EXPECT_EQ(KeyStrings(GetParam().bytes), GetParam().key_strings) << GetParam().name;
}

const SequenceCase kSequences[] = {
    // Ordinary keys.
    {"letters", "TtQ", {"T", "t", "Q"}},
    {"enter", "\r", {"\r"}},
    {"backspace as DEL", "\x7F", {"\b"}},
    {"tab", "\t", {"\t"}},
    {"ctrl-c is a key", "\x03", {"\x03"}},
    {"ctrl-z and ctrl-s", "\x1A\x13", {"\x1A", "\x13"}},
    {"ctrl-backslash and ctrl-]", "\x1C\x1D", {"\x1C", "\x1D"}},
    {"utf-8 to code page 437", "äöÄ", {"\x84", "\x94", "\x8E"}},
    {"a character the code page lacks is dropped", "€a", {"a"}},
    {"latin-1 byte outside UTF-8", "\xE4t", {"\x84", "t"}},
    {"a lone esc", "\x1B", {"\x1B"}},
    // xterm CSI and SS3 forms.
    {"arrows",
     "\x1B[A\x1B[B\x1B[C\x1B[D",
     {Extended(0x48), Extended(0x50), Extended(0x4D), Extended(0x4B)}},
    {"arrows in application mode", "\x1BOA\x1BOD", {Extended(0x48), Extended(0x4B)}},
    {"home and end",
     "\x1B[H\x1B[F\x1BOH\x1BOF",
     {Extended(0x47), Extended(0x4F), Extended(0x47), Extended(0x4F)}},
    {"f1 to f4",
     "\x1BOP\x1BOQ\x1BOR\x1BOS",
     {Extended(0x3B), Extended(0x3C), Extended(0x3D), Extended(0x3E)}},
    {"ctrl-left and ctrl-right", "\x1B[1;5D\x1B[1;5C", {Extended(0x73), Extended(0x74)}},
    {"ctrl-home and ctrl-end", "\x1B[1;5H\x1B[1;5F", {Extended(0x77), Extended(0x75)}},
    {"shift-up reads as up", "\x1B[1;2A", {Extended(0x48)}},
    {"ctrl-up is dropped as on the PC", "\x1B[1;5A", {"-"}},
    {"shift-f1, ctrl-f2, alt-f3",
     "\x1B[1;2P\x1B[1;5Q\x1B[1;3R",
     {Extended(0x54), Extended(0x5F), Extended(0x6A)}},
    {"shift-tab", "\x1B[Z", {Extended(0x0F)}},
    // VT220 "~" forms.
    {"ins del pgup pgdn",
     "\x1B[2~\x1B[3~\x1B[5~\x1B[6~",
     {Extended(0x52), Extended(0x53), Extended(0x49), Extended(0x51)}},
    {"home and end as 1 4 7 8",
     "\x1B[1~\x1B[4~\x1B[7~\x1B[8~",
     {Extended(0x47), Extended(0x4F), Extended(0x47), Extended(0x4F)}},
    {"f1 to f12",
     "\x1B[11~\x1B[12~\x1B[13~\x1B[14~\x1B[15~\x1B[17~\x1B[18~\x1B[19~\x1B[20~"
     "\x1B[21~\x1B[23~\x1B[24~",
     {Extended(0x3B), Extended(0x3C), Extended(0x3D), Extended(0x3E), Extended(0x3F),
      Extended(0x40), Extended(0x41), Extended(0x42), Extended(0x43), Extended(0x44),
      Extended(0x85), Extended(0x86)}},
    {"ctrl-pgup, ctrl-pgdn", "\x1B[5;5~\x1B[6;5~", {Extended(0x84), Extended(0x76)}},
    {"shift-f12, ctrl-f11, alt-f5",
     "\x1B[24;2~\x1B[23;5~\x1B[15;3~",
     {Extended(0x88), Extended(0x89), Extended(0x6C)}},
    {"linux console f1 and f5", "\x1B[[A\x1B[[E", {Extended(0x3B), Extended(0x3F)}},
    {"rxvt ctrl-ins", "\x1B[2^", {"-"}},
    // Alt as Esc before a key.
    {"alt with letters", "\x1Bq\x1BT", {Extended(0x10), Extended(0x14)}},
    {"alt with digits",
     "\x1B"
     "1\x1B"
     "0\x1B=",
     {Extended(0x78), Extended(0x81), Extended(0x83)}},
    {"alt-o with nothing after it", "\x1BO", {Extended(0x18)}},
    {"esc esc", "\x1B\x1B", {"\x1B", "\x1B"}},
    {"esc then a sequence", "\x1B\x1B[A", {"\x1B", Extended(0x48)}},
    {"an unknown sequence is dropped whole", "\x1B[?1;2cX", {"X"}},
    {"a sequence longer than any key's is dropped whole",
     "\x1B[" + std::string(40, '1') + "AX",
     {"X"}},
    {"a long sequence broken off by a control byte", "\x1B[" + std::string(40, '1') + "\r", {"\r"}},
    // A terminal's own strings are no keys: OSC, DCS, APC, PM and SOS, up to BEL or ST.
    {"a title set by OSC, ended by BEL", "\x1B]0;title\aZ", {"Z"}},
    {"OSC ended by ST", "\x1B]11;rgb:0000/0000/0000\x1B\\Z", {"Z"}},
    {"a DCS reply", "\x1BP1+r544e=787465726d\x1B\\Z", {"Z"}},
    {"APC, PM and SOS", "\x1B_a\x1B\\\x1B^b\x1B\\\x1BXc\x1B\\Z", {"Z"}},
    {"a string's UTF-8 and control bytes", "\x1B]2;\xC3\x9C\r\x03\aZ", {"Z"}},
    {"a string cut short by a key's sequence", "\x1B]0;ti\x1B[AZ", {Extended(0x48), "Z"}},
    {"a string cut short by a pause", "\x1BPabc", {}},
    {"alt-p with nothing after it", "\x1BP", {Extended(0x19)}},
    // Bytes that are not UTF-8 read as Latin-1, where code page 437 has the letter: C0h, F5h and
    // the C1 controls 80h-9Fh it has not.
    {"overlong two bytes", "\xC0\x80X", {"X"}},
    {"overlong three bytes", "\xE0\x80\x80X", {"\x85", "X"}},          // à
    {"a surrogate", "\xED\xA0\x80X", {"\xA1", "\xFF", "X"}},           // í, no-break space
    {"past the last code point", "\xF4\x90\x80\x80X", {"\x93", "X"}},  // ô
    {"a lead byte of no UTF-8", "\xF5\x80\x80\x80X", {"X"}},
};

INSTANTIATE_TEST_SUITE_P(Terminal, TerminalSequence, ::testing::ValuesIn(kSequences),
                         [](const auto& case_info) {
                           // GoogleTest accepts only letters, digits and underscores in a test
                           // name, and these have spaces and commas, so they go through CaseName.
                           // The results must also differ from each other, or registration fails.
                           return vurnu::testing::CaseName(case_info.param.name);
                         });

TEST(TerminalKeyDecoder, KeepsASplitSequenceForTheNextRead) {
  TerminalKeyDecoder decoder;
  // The sequence lacks its final letter, so no key may come out yet, and the decoder reports that
  // it is waiting. The "5D" of the next read completes Ctrl-Left, scan code 73h.
  EXPECT_TRUE(decoder.Feed("\x1B[1;").empty());
  EXPECT_TRUE(decoder.pending());
  const auto keys = decoder.Feed("5D");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].scan_code, 0x73);
  EXPECT_FALSE(decoder.pending());
}

TEST(TerminalKeyDecoder, ALoneEscWaitsUntilFlushed) {
  TerminalKeyDecoder decoder;
  // An Esc may be the key itself, the start of a sequence or Alt with the next key. Feed alone
  // can't tell, so whoever reads the bytes has to call Flush once no more follow.
  EXPECT_TRUE(decoder.Feed("\x1B").empty());
  EXPECT_TRUE(decoder.pending());
  const auto keys = decoder.Flush();
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], (machine::BiosKey{27, 0x01}));
}

TEST(TerminalKeyDecoder, KeepsASplitUtf8Character) {
  TerminalKeyDecoder decoder;
  // C3h is the first byte of the two that make ä (C3h A4h). Taken as Latin-1 at once it would be a
  // different letter, so it has to wait for the next read.
  EXPECT_TRUE(decoder.Feed("\xC3").empty());
  const auto keys = decoder.Feed("\xA4");
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0].character, 0x84);
}

// A string whose end never comes swallows only its own burst: after the pause keys count again.
TEST(TerminalKeyDecoder, APauseEndsATerminalsString) {
  TerminalKeyDecoder decoder;
  EXPECT_TRUE(decoder.Feed("\x1B]0;no end").empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_TRUE(decoder.Flush().empty());
  EXPECT_FALSE(decoder.pending());
  EXPECT_EQ(decoder.Feed("Z"), (std::vector<machine::BiosKey>{machine::CharacterKey('Z')}));
}

// The keys of `bytes` read in pieces that end at each of `cuts` (increasing), then flushed.
std::vector<machine::BiosKey> DecodeInPieces(std::string_view bytes,
                                             const std::vector<std::size_t>& cuts) {
  // One decoder takes all the pieces, since the held-back bytes live in it between calls.
  TerminalKeyDecoder decoder;
  std::vector<machine::BiosKey> keys;
  std::size_t start = 0;
  for (std::size_t cut : cuts) {
    // Cuts 2 and 4 in six bytes feed bytes 0-1 and 2-3 here, and 4-5 after the loop. A cut below
    // the previous one would make the unsigned length wrap and feed all the rest.
    for (const machine::BiosKey key : decoder.Feed(bytes.substr(start, cut - start))) {
      keys.push_back(key);
    }
    start = cut;
  }
  for (const machine::BiosKey key : decoder.Feed(bytes.substr(start))) keys.push_back(key);
  for (const machine::BiosKey key : decoder.Flush()) keys.push_back(key);
  return keys;
}

TEST(TerminalKeyDecoder, GivesTheSameKeysHoweverTheReadsSplitTheBytes) {
  for (const SequenceCase& c : kSequences) {
    // The keys of one unbroken read are the measure here; whether they are the right keys is
    // checked by TerminalSequence.
    const std::vector<machine::BiosKey> whole = DecodeTerminalKeys(c.bytes);
    std::vector<std::size_t> every_byte;
    // Cuts fall strictly inside the bytes, so no piece is empty. Six bytes give 5 single cuts and
    // 10 pairs; one byte gives none, and then only the check after the loop runs, with no cuts.
    for (std::size_t cut = 1; cut < c.bytes.size(); ++cut) {
      every_byte.push_back(cut);
      EXPECT_EQ(DecodeInPieces(c.bytes, {cut}), whole) << c.name << ", cut at " << cut;
      for (std::size_t second = cut + 1; second < c.bytes.size(); ++second) {
        EXPECT_EQ(DecodeInPieces(c.bytes, {cut, second}), whole)
            << c.name << ", cut at " << cut << " and " << second;
      }
    }
    EXPECT_EQ(DecodeInPieces(c.bytes, every_byte), whole) << c.name << ", a byte at a time";
  }
}

TEST(TerminalKeyDecoder, CtrlCCarriesItsScanCode) {
  // The table above compares key strings, which for Ctrl-C show only the character 3. The scan
  // code, 2Eh for the C key, is checked here.
  EXPECT_EQ(DecodeTerminalKeys("\x03"), (std::vector<machine::BiosKey>{{3, 0x2E}}));
}

}  // namespace
}  // namespace vurnu::frontend
