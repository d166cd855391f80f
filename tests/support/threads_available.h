// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the tests can start threads. The WebAssembly build of the tests is single-threaded,
// as the browser build is: there a std::thread fails to start and a wait for another thread
// never ends, so the tests that need one skip themselves and run in the native builds.
#pragma once

#include <gtest/gtest.h>

namespace vurnu::testing {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kThreadsAvailable = false;
#else
inline constexpr bool kThreadsAvailable = true;
#endif

}  // namespace vurnu::testing

// In a test body or SetUp(): skips the test where threads cannot start. `reason` says what the
// test needs another thread for.
#define VURNU_SKIP_WITHOUT_THREADS(reason)                                                 \
  do {                                                                                     \
    if (!::vurnu::testing::kThreadsAvailable) GTEST_SKIP() << "needs threads: " << reason; \
  } while (false)
