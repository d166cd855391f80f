// SPDX-License-Identifier: GPL-2.0-or-later
// Standard error pointed at /dev/null for a scope: the libraries under SDL (ALSA, PulseAudio,
// libwayland) print their own complaints while SDL probes for a device or a display, and the
// caller says a failure in one line of its own. Only around such a probe on one thread: what
// another thread writes there meanwhile is lost.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vurnu::frontend {

#ifdef _WIN32
// Windows' audio and video drivers write nothing to standard error.
class QuietStandardError {
 public:
  QuietStandardError() {}  // user-provided: a guard, not an unused variable
};
#else
class QuietStandardError {
 public:
  QuietStandardError() : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) ::dup2(null_fd, STDERR_FILENO);
    if (null_fd >= 0) ::close(null_fd);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};
#endif

}  // namespace vurnu::frontend
