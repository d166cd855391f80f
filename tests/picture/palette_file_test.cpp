// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/palette_file.h"

#include <gtest/gtest.h>

#include <string>

#include "stop_matchers.h"
#include "test_files.h"

namespace vurnu::picture {
namespace {

using testing::FatalErrorOf;
using testing::OnDisk;
using testing::TemporaryDirectory;

// Checks that a palette text becomes a table of 768 numbers whatever separators it uses, and that
// open failures stop with their own error numbers. Joined builds the texts, counting 0 to 63 over
// and over, and the tests write them to a temporary directory and read them back through
// ReadPaletteFile. DacComponentOf is checked apart, on single values.
std::string Joined(const std::string& separator, const std::string& last) {
  std::string text;
  for (int k = 0; k < 768; ++k) text += std::to_string(k % 64) + (k == 767 ? last : separator);
  return text;
}

TEST(ReadPaletteFile, EverySeparatorGivesTheSameTable) {
  TemporaryDirectory directory;
  PaletteTable expected{};
  for (int k = 0; k < 768; ++k) expected[k] = static_cast<std::int16_t>(k % 64);
  for (const auto& [separator, last] : {std::pair<std::string, std::string>{"\r\n", "\r\n"},
                                        {",", ""},
                                        {"    ", ""},
                                        {" , ", "\r\n"},
                                        {"\t,", ""}}) {
    const auto path = directory.Write("vurnu.pal", Joined(separator, last));
    EXPECT_EQ(*ReadPaletteFile(OnDisk(), path), expected) << "separator of " << separator.size();
  }
}

TEST(ReadPaletteFile, WhatFollowsThe768thNumberIsNeverRead) {
  TemporaryDirectory directory;
  const auto path = directory.Write("vurnu.pal", Joined(",", ",99999,abc%,&H1FFFFFFFF"));
  EXPECT_EQ((*ReadPaletteFile(OnDisk(), path))[767], 767 % 64);
}

TEST(ReadPaletteFile, OpenFailuresHaveTheirOwnNumbers) {
  TemporaryDirectory directory;
  std::filesystem::create_directory(directory.path() / "folder.pal");
  EXPECT_EQ(FatalErrorOf([&] { ReadPaletteFile(OnDisk(), directory.path() / "vurnu.pal"); }),
            console::kFileNotFound);
  EXPECT_EQ(
      FatalErrorOf([&] { ReadPaletteFile(OnDisk(), directory.path() / "gone" / "vurnu.pal"); }),
      console::kPathNotFound);
  EXPECT_EQ(FatalErrorOf([&] { ReadPaletteFile(OnDisk(), directory.path() / "folder.pal"); }),
            console::kPathFileAccessError);
}

// -1 is 0xFFFF, whose low six bits are 63; -32768 is 0x8000, whose low six are 0.
TEST(DacComponentOf, KeepsTheLowSixBitsOfTheSixteenBitForm) {
  EXPECT_EQ(DacComponentOf(63), 63);
  EXPECT_EQ(DacComponentOf(64), 0);
  EXPECT_EQ(DacComponentOf(127), 63);
  EXPECT_EQ(DacComponentOf(-1), 63);
  EXPECT_EQ(DacComponentOf(-32768), 0);
}

}  // namespace
}  // namespace vurnu::picture
