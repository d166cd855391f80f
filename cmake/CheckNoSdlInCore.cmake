# SPDX-License-Identifier: GPL-2.0-or-later
# Fails the configure step when a source of the SDL-free core includes an SDL header.
get_target_property(_core_sources vurnu_core SOURCES)
foreach(_source IN LISTS _core_sources)
  if(EXISTS "${_source}")
    file(STRINGS "${_source}" _sdl_lines REGEX "#include[ \t]*[<\"]SDL")
    if(_sdl_lines)
      message(FATAL_ERROR "${_source} includes SDL; the core library must not depend on SDL")
    endif()
  endif()
endforeach()
file(GLOB_RECURSE _core_headers ${CMAKE_CURRENT_SOURCE_DIR}/src/machine/*.h ${CMAKE_CURRENT_SOURCE_DIR}/src/console/*.h
     ${CMAKE_CURRENT_SOURCE_DIR}/src/sound/*.h ${CMAKE_CURRENT_SOURCE_DIR}/src/picture/*.h
     ${CMAKE_CURRENT_SOURCE_DIR}/src/game/*.h)
foreach(_header IN LISTS _core_headers)
  file(STRINGS "${_header}" _sdl_lines REGEX "#include[ \t]*[<\"]SDL")
  if(_sdl_lines)
    message(FATAL_ERROR "${_header} includes SDL; the core library must not depend on SDL")
  endif()
endforeach()
