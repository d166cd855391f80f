// SPDX-License-Identifier: GPL-2.0-or-later
// The host's files as this system gives them: POSIX's, or Windows'.
#pragma once

#ifdef _WIN32
#include "app/windows_host_files.h"
#else
#include "app/posix_host_files.h"
#endif

namespace vurnu::app {

#ifdef _WIN32
using NativeHostFiles = WindowsHostFiles;
#else
using NativeHostFiles = PosixHostFiles;
#endif

}  // namespace vurnu::app
