// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/host_errors.h"

#include <cerrno>

#include "console/program_stop.h"

namespace vurnu::picture {

bool IsSharingConflict(int host_errno) {
  switch (host_errno) {
    case ETXTBSY:
    case EBUSY:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ENOLCK:
    case EDEADLK:
      return true;
    default:
      return false;
  }
}

std::uint16_t OpenFailureErrorNumber(int host_errno, bool directory_exists) {
  if (IsSharingConflict(host_errno)) return console::kPermissionDenied;
  switch (host_errno) {
    case ENOENT:
      return directory_exists ? console::kFileNotFound : console::kPathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return console::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:  // DOS refused access to a directory opened as a file
      return console::kPathFileAccessError;
    default:  // no free handles (EMFILE, ENFILE) and the rest: DOS said "file not found"
      return console::kFileNotFound;
  }
}

std::uint16_t ReadFailureErrorNumber(int host_errno) {
  return IsSharingConflict(host_errno) ? console::kPermissionDenied : console::kPathFileAccessError;
}

}  // namespace vurnu::picture
