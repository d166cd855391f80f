// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/host_errors.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "console/program_stop.h"
#include "support/case_name.h"

namespace vurnu::picture {
namespace {

// Checks how host errno values turn into the error numbers the program stops with. Each row pairs
// an errno and a directory flag with the number expected from OpenFailureErrorNumber, and the
// suite compares them row by row. Failed reads go through ReadFailureErrorNumber, which takes the
// errno alone and is checked by a plain test.
struct OpenCase {
  int host_errno;
  bool directory_exists;
  std::uint16_t error;
  friend void PrintTo(const OpenCase& c, std::ostream* out) {
    *out << "errno " << c.host_errno << (c.directory_exists ? "" : ", no directory");
  }
};

class MappingAnOpenFailure : public ::testing::TestWithParam<OpenCase> {};

TEST_P(MappingAnOpenFailure, GivesTheGamesErrorNumber) {
  EXPECT_EQ(OpenFailureErrorNumber(GetParam().host_errno, GetParam().directory_exists),
            GetParam().error)
      << "errno " << GetParam().host_errno;
}

// ENOENT is the one errno listed with both flag values, because there the flag decides between
// file not found and path not found. ENOTDIR gives path not found even with the flag true. EIO
// gives kFileNotFound here, unlike the same errno from a read.
INSTANTIATE_TEST_SUITE_P(HostErrors, MappingAnOpenFailure,
                         ::testing::Values(OpenCase{ENOENT, true, console::kFileNotFound},
                                           OpenCase{ENOENT, false, console::kPathNotFound},
                                           OpenCase{ENOTDIR, true, console::kPathNotFound},
                                           OpenCase{EACCES, true, console::kPathFileAccessError},
                                           OpenCase{EPERM, true, console::kPathFileAccessError},
                                           OpenCase{EISDIR, true, console::kPathFileAccessError},
                                           OpenCase{ETXTBSY, true, console::kPermissionDenied},
                                           OpenCase{EBUSY, true, console::kPermissionDenied},
                                           OpenCase{EWOULDBLOCK, true, console::kPermissionDenied},
                                           OpenCase{EMFILE, true, console::kFileNotFound},
                                           OpenCase{ENFILE, true, console::kFileNotFound},
                                           OpenCase{EIO, true, console::kFileNotFound}),
                         [](const auto& case_info) {
                           // The suffix tells the two ENOENT rows apart, which the errno alone
                           // would not.
                           const OpenCase& c = case_info.param;
                           return vurnu::testing::CaseName(
                               case_info.index, "errno " + std::to_string(c.host_errno) +
                                                    (c.directory_exists ? "" : " no directory"));
                         });

// EAGAIN and EBUSY are the lock cases. EISDIR matters for reads because Linux lets a directory be
// opened read-only and fails only the read.
TEST(ReadFailureErrorNumber, IsAccessErrorUnlessLocked) {
  EXPECT_EQ(ReadFailureErrorNumber(EIO), console::kPathFileAccessError);
  EXPECT_EQ(ReadFailureErrorNumber(EISDIR), console::kPathFileAccessError);
  EXPECT_EQ(ReadFailureErrorNumber(EAGAIN), console::kPermissionDenied);
  EXPECT_EQ(ReadFailureErrorNumber(EBUSY), console::kPermissionDenied);
}

}  // namespace
}  // namespace vurnu::picture
