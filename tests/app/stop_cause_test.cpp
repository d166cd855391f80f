// SPDX-License-Identifier: GPL-2.0-or-later
// The line that tells a player why the game stopped at its data files, for stops raised by the
// real picture loader on small files made for each case.
#include "app/stop_cause.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "app/posix_host_files.h"
#include "picture/show_picture.h"

namespace vurnu::app {
namespace {

namespace fs = std::filesystem;

class StopCauseTest : public ::testing::Test {
 protected:
  StopCauseTest() {
    // mkdtemp replaces the six X characters in place, so it needs a writable string that it can
    // change.
    std::string pattern = (fs::temp_directory_path() / "vurnu_stop_cause_XXXXXX").string();
    directory_ = ::mkdtemp(pattern.data());
  }
  ~StopCauseTest() override { fs::remove_all(directory_); }

  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(directory_ / name, std::ios::binary) << bytes;
  }
  // A whole palette: 768 numbers.
  void WritePalette() const {
    std::string text;
    for (int k = 0; k < 768; ++k) text += "0\r\n";
    Write("vurnu.pal", text);
  }

  // What ShowPicture meets with these files, as the cause line tells it.
  std::string CauseFor(const picture::DataFiles& files, bool data_dir_given) const {
    try {
      app::PosixHostFiles host_files;
      picture::LoadPictureFiles(host_files, files.Find("vurnu.pal"), files.Find("vurnu.kuv"));
    } catch (const console::ProgramStop& stop) {
      return StopCause(stop, files, data_dir_given);
    }
    ADD_FAILURE() << "the picture loaded";
    return {};
  }
  std::string CauseHere(bool data_dir_given = true) const {
    return CauseFor(picture::DataFiles({directory_}), data_dir_given);
  }

  fs::path directory_;
};

TEST_F(StopCauseTest, MissingFileSaysWhereTheGameLookedAndNamesDataDir) {
  const std::string elsewhere = "/nowhere/share/vurnu";
  // Both searched directories are named, joined by "or". With the flag false the advice is to give
  // --data-dir; CauseHere passes true, and the advice becomes to check the one given.
  EXPECT_EQ(CauseFor(picture::DataFiles({directory_}, {directory_, elsewhere}), false),
            "vurnu.pal is not in " + directory_.string() + " or " + elsewhere +
                "; give the directory that holds vurnu.pal and vurnu.kuv with --data-dir=DIR");
  // With a palette in place the loader gets past vurnu.pal, and the missing picture file is the
  // one named.
  WritePalette();
  EXPECT_EQ(CauseHere(), "vurnu.kuv is not in " + directory_.string() +
                             "; check --data-dir: it must name the directory that holds "
                             "vurnu.pal and vurnu.kuv");
}

TEST_F(StopCauseTest, MissingDirectory) {
  const fs::path missing = directory_ / "gone";
  EXPECT_EQ(CauseFor(picture::DataFiles({missing}), true),
            "the directory " + missing.string() +
                " does not exist; check --data-dir: it must name the directory that holds "
                "vurnu.pal and vurnu.kuv");
}

TEST_F(StopCauseTest, ADirectoryInTheFilesPlace) {
  // The name exists but is a directory, which must be told apart from a missing file.
  fs::create_directory(directory_ / "vurnu.pal");
  EXPECT_EQ(CauseHere(), (directory_ / "vurnu.pal").string() +
                             " is a directory, not a file; let the game read it, or give the "
                             "directory of another copy with --data-dir=DIR");
}

TEST_F(StopCauseTest, ASymbolicLinkLoopInTheFilesPlace) {
  WritePalette();
  fs::create_symlink("vurnu.kuv", directory_ / "vurnu.kuv");
  EXPECT_EQ(CauseHere(), (directory_ / "vurnu.kuv").string() +
                             " is a symbolic link that leads round in a loop; let the game read "
                             "it, or give the directory of another copy with --data-dir=DIR");
}

TEST_F(StopCauseTest, DamagedFilesSayWhatIsWrongInThem) {
  const std::string next_step =
      "; put back an intact copy (vurnu-picture import makes the pair from a PNG), or give the "
      "directory of another copy with --data-dir=DIR";
  const std::string palette = (directory_ / "vurnu.pal").string();
  // Two numbers where 768 are needed.
  Write("vurnu.pal", "1\r\n2\r\n");
  EXPECT_EQ(CauseHere(),
            palette + " is damaged: it ends before its 768 colour numbers" + next_step);
  // This file is too short as well, but its first number is already out of range, and that is the
  // fault reported.
  Write("vurnu.pal", "99999\r\n");
  EXPECT_EQ(CauseHere(),
            palette + " is damaged: a colour number in it is out of range" + next_step);
  WritePalette();
  // The length 7 is needed because the literal holds zero bytes: without it the string would end
  // after its first byte. The palette written just before must be whole, or the loader would stop
  // there instead.
  Write("vurnu.kuv", std::string("\xFD\x00\xA0\x00\x00\x10\x00", 7) + "short");
  EXPECT_EQ(CauseHere(), (directory_ / "vurnu.kuv").string() +
                             " is damaged: shorter than its header says, or its picture lies "
                             "outside the screen" +
                             next_step);
}

TEST(StopCauseOtherStops, HaveNoCauseLine) {
  const picture::DataFiles files({"."});
  // A refused music string, a break at the lock, the orderly end, a start-up failure.
  EXPECT_EQ(StopCause({console::StopKind::kFatal, 5, {0x0310}}, files, false), "");
  EXPECT_EQ(StopCause({console::StopKind::kBreak, 0, {0x0110}}, files, false), "");
  EXPECT_EQ(StopCause({console::StopKind::kEnd, 0, {0}}, files, false), "");
  EXPECT_EQ(StopCause({console::StopKind::kStartup, 3, {0}}, files, false), "");
}

}  // namespace
}  // namespace vurnu::app
