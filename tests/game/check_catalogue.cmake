# SPDX-License-Identifier: GPL-2.0-or-later
# Builds one catalogue the way the game's build does: compiles the .po into its header, then a
# file that prints LINE with it. With EXPECTED empty both steps must succeed (and, with ENGLISH
# given, LINE must come out as ENGLISH); otherwise one of them must fail with a message that
# matches EXPECTED.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}/include/game")
get_filename_component(po_name "${PO_FILE}" NAME)
execute_process(
  COMMAND "${CMAKE_COMMAND}" "-DPO_FILE=${PO_FILE}" "-DSHOWN_AS=${po_name}"
          -DTABLE=kEnglishCatalogue "-DOUTPUT=${WORK_DIR}/include/game/catalogue_en.h"
          -P "${SOURCE_DIR}/cmake/PoCatalogue.cmake"
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
set(step "compiling ${po_name}")
if(result EQUAL 0)
  string(CONCAT program "#include \"game/game_text.h\"\n"
                       "constexpr vurnu::game::GameText kLine = \"${LINE}\";\n")
  if(DEFINED ENGLISH)
    string(APPEND program
      "static_assert(kLine.In(vurnu::game::Language::kEnglish) == R\"(${ENGLISH})\");\n")
  endif()
  file(WRITE "${WORK_DIR}/prints_a_line.cpp" "${program}")
  execute_process(
    COMMAND "${CXX}" -std=c++20 -fsyntax-only "-I${WORK_DIR}/include" "-I${SOURCE_DIR}/src"
            "${WORK_DIR}/prints_a_line.cpp"
    RESULT_VARIABLE result
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
  set(step "compiling a line with ${po_name}")
endif()

# CMake wraps long messages; compare with every run of white space as one space.
string(REGEX REPLACE "[ \t\r\n]+" " " flat_output "${output}")
if(EXPECTED STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed:\n${output}")
  endif()
elseif(result EQUAL 0)
  message(FATAL_ERROR "${step} succeeded; expected a failure matching \"${EXPECTED}\"")
elseif(NOT flat_output MATCHES "${EXPECTED}")
  message(FATAL_ERROR "${step} failed, but not with \"${EXPECTED}\":\n${output}")
endif()
