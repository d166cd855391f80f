# SPDX-License-Identifier: GPL-2.0-or-later
# The core (machine, console, sound, picture, game) makes no call of its own to the host: it
# includes no SDL header and none of POSIX's, Windows' or emscripten's, only the standard
# library's. Host services come in through its interfaces (machine/standard_streams.h,
# machine/host_files.h), which the app implements.
#
# Included by the top CMakeLists.txt, it checks vurnu_core's sources and the core's headers at
# configure time. As a script it checks the files it is given, for the check's own test:
#   cmake -DVURNU_CHECK_FILES="a.cpp;b.h" -P cmake/CoreIncludeCheck.cmake

# Headers that belong to a host, not to the standard library.
set(_vurnu_host_header_regex
    "^(SDL.*|unistd\\.h|fcntl\\.h|poll\\.h|sys/.*|pthread\\.h|signal\\.h|termios\\.h|dirent\\.h"
    "|dlfcn\\.h|sched\\.h|semaphore\\.h|spawn\\.h|pwd\\.h|grp\\.h|glob\\.h|fnmatch\\.h|libgen\\.h"
    "|strings\\.h|syslog\\.h|utime\\.h|aio\\.h|mqueue\\.h|netdb\\.h|arpa/.*|netinet/.*|net/.*"
    "|[Ww]indows\\.h|[Ww]insock2?\\.h|[Ww]s2tcpip\\.h|io\\.h|direct\\.h|process\\.h"
    "|emscripten.*)$")
string(JOIN "" _vurnu_host_header_regex ${_vurnu_host_header_regex})

# Fails with one line for each include of a host header in `files`.
function(vurnu_check_core_includes)
  set(_problems "")
  foreach(_file IN LISTS ARGN)
    if(NOT EXISTS "${_file}")
      continue()
    endif()
    file(STRINGS "${_file}" _lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    foreach(_line IN LISTS _lines)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" _header
                           "${_line}")
      if(_header MATCHES "${_vurnu_host_header_regex}")
        string(APPEND _problems "\n  ${_file} includes ${_header}")
      endif()
    endforeach()
  endforeach()
  if(_problems)
    message(FATAL_ERROR "the core must not include a host's headers (only the standard library's;"
                        " host services go through its interfaces):${_problems}")
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE)
  vurnu_check_core_includes(${VURNU_CHECK_FILES})
  return()
endif()

get_target_property(_core_sources vurnu_core SOURCES)
file(GLOB_RECURSE _core_headers
     ${PROJECT_SOURCE_DIR}/src/machine/*.h ${PROJECT_SOURCE_DIR}/src/console/*.h
     ${PROJECT_SOURCE_DIR}/src/sound/*.h ${PROJECT_SOURCE_DIR}/src/picture/*.h
     ${PROJECT_SOURCE_DIR}/src/game/*.h)
vurnu_check_core_includes(${_core_sources} ${_core_headers})
