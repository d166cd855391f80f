# SPDX-License-Identifier: GPL-2.0-or-later
# Windows (64-bit) with Debian's mingw-w64: the POSIX-threads compilers, so that std::thread
# and std::condition_variable work. Libraries come from VURNU_WINDOWS_PREFIX (by default
# build/windows-deps/prefix, where scripts/windows-libraries.sh builds them) and the
# compiler's own folder, never from the build machine; programs run under Wine.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(_host x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_host}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_host}-g++-posix)
set(CMAKE_RC_COMPILER ${_host}-windres)

if(NOT VURNU_WINDOWS_PREFIX)
  get_filename_component(VURNU_WINDOWS_PREFIX "${CMAKE_CURRENT_LIST_DIR}/../../build/windows-deps/prefix"
                         ABSOLUTE)
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES VURNU_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${VURNU_WINDOWS_PREFIX} /usr/${_host})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config reads the prefix's .pc files alone.
set(ENV{PKG_CONFIG_LIBDIR} ${VURNU_WINDOWS_PREFIX}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

# The C and C++ runtimes and winpthreads inside each program, so that only SDL2.dll goes
# beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc")

# Tests run under Wine, which finds SDL2.dll in the prefix (Wine's drive Z: is the root).
find_program(VURNU_WINE wine)
if(VURNU_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env "WINEPATH=Z:${VURNU_WINDOWS_PREFIX}/bin"
                                    ${VURNU_WINE})
endif()
