// SPDX-License-Identifier: GPL-2.0-or-later
// What a core source may include: the standard library and the core's own headers. Naming
// <unistd.h> in a comment includes nothing.
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <thread>

#include "machine/host_files.h"
#include "sys_like_name.h"
