# SPDX-License-Identifier: GPL-2.0-or-later
# Compiles a gettext catalogue (.po) into a C++ header: a table of the game's Finnish lines and
# their translations, with a compile-time check of every translation. Runs as a script, so the
# build needs nothing but CMake (no gettext, no Python) on the host and under cross-compilers:
#
#   cmake -DPO_FILE=po/en.po -DSHOWN_AS=po/en.po -DTABLE=kEnglishCatalogue -DOUTPUT=x.h \
#         -P PoCatalogue.cmake
#
# It stops, naming the .po line, on a line without a translation, a fuzzy translation, a
# msgid given twice, a catalogue not declared as UTF-8, a byte-order mark, an exit line
# ("P: Mene pohjoiseen") whose translation does not begin with the same key letter and colon,
# and the parts of the format the game does not use (msgctxt, plurals). The generated header
# checks, while the game is compiled, that each translation is valid UTF-8, shows in code page
# 437 and fits on one screen row.
cmake_minimum_required(VERSION 3.25)

foreach(required PO_FILE SHOWN_AS TABLE OUTPUT)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "PoCatalogue.cmake: -D${required}=... is missing")
  endif()
endforeach()

function(po_fail line text)
  message(FATAL_ERROR "${SHOWN_AS}:${line}: ${text}")
endfunction()

# The value of one quoted .po string, escapes resolved.
function(po_unquote quoted out_var)
  if(NOT quoted MATCHES "^\"(([^\"\\\\]|\\\\.)*)\"$")
    po_fail(${line_number} "expected one string in double quotes, found: ${quoted}")
  endif()
  set(rest "${CMAKE_MATCH_1}")
  set(value "")
  while(TRUE)
    string(FIND "${rest}" "\\" at)
    if(at EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" 0 ${at} before)
    math(EXPR code_at "${at} + 1")
    string(SUBSTRING "${rest}" ${code_at} 1 code)
    math(EXPR after "${at} + 2")
    string(SUBSTRING "${rest}" ${after} -1 rest)
    if(code STREQUAL "\"" OR code STREQUAL "\\")
      string(APPEND value "${before}${code}")
    elseif(code STREQUAL "n")
      string(APPEND value "${before}\n")
    elseif(code STREQUAL "t")
      string(APPEND value "${before}\t")
    else()
      po_fail(${line_number} "the escape \\${code} is not one the game's catalogues use")
    endif()
  endwhile()
  set(${out_var} "${value}${rest}" PARENT_SCOPE)
endfunction()

# `text` as a C++ string literal: printable ASCII as itself, every other byte as an octal
# escape, so the bytes reach the compiler exactly as the catalogue has them.
function(cpp_literal text out_var)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" hex_length)
  set(literal "\"")
  set(at 0)
  while(at LESS hex_length)
    string(SUBSTRING "${hex}" ${at} 2 pair)
    math(EXPR code "0x${pair}")
    if(code GREATER_EQUAL 32 AND code LESS 127 AND NOT code EQUAL 34 AND NOT code EQUAL 92)
      string(ASCII ${code} character)
      string(APPEND literal "${character}")
    else()
      math(EXPR high "${code} >> 6")
      math(EXPR middle "(${code} >> 3) & 7")
      math(EXPR low "${code} & 7")
      string(APPEND literal "\\${high}${middle}${low}")
    endif()
    math(EXPR at "${at} + 2")
  endwhile()
  set(${out_var} "${literal}\"" PARENT_SCOPE)
endfunction()

set(entries "")
set(checks "")
set(entry_count 0)
set(seen_msgids "")  # as hex, which holds no list separators
set(header_seen FALSE)

macro(start_entry)
  set(msgid "")
  set(msgstr "")
  set(has_msgid FALSE)
  set(has_msgstr FALSE)
  set(fuzzy FALSE)
  set(field "")
  set(msgid_line 0)
  set(msgstr_line 0)
endmacro()

macro(finish_entry)
  if(has_msgid AND NOT has_msgstr)
    po_fail(${msgid_line} "a msgid without a msgstr")
  endif()
  if(has_msgid AND msgid STREQUAL "")
    if(header_seen)
      po_fail(${msgid_line} "a second header entry (msgid \"\")")
    endif()
    string(TOLOWER "${msgstr}" header)
    if(NOT header MATCHES "content-type:[^\n]*charset=utf-8")
      po_fail(${msgid_line}
              "the header must declare \"Content-Type: text/plain; charset=UTF-8\"")
    endif()
    set(header_seen TRUE)
  elseif(has_msgid)
    if(msgstr STREQUAL "")
      po_fail(${msgstr_line} "no translation of \"${msgid}\"")
    endif()
    if(fuzzy)
      po_fail(${msgstr_line}
              "the translation of \"${msgid}\" is marked fuzzy: check it, then remove the flag")
    endif()
    # The player presses the letter the line shows: a translation that changed it would name
    # a key that does not lead there.
    if(msgid MATCHES "^([A-Z]:) ")
      set(key "${CMAKE_MATCH_1}")
      string(FIND "${msgstr}" "${key}" key_at)
      if(NOT key_at EQUAL 0)
        po_fail(${msgstr_line}
                "the translation of the exit line \"${msgid}\" must begin with its key \"${key}\"")
      endif()
    endif()
    string(HEX "${msgid}" msgid_hex)
    list(FIND seen_msgids "${msgid_hex}" earlier)
    if(NOT earlier EQUAL -1)
      po_fail(${msgid_line} "\"${msgid}\" has a second entry")
    endif()
    list(APPEND seen_msgids "${msgid_hex}")
    cpp_literal("${msgid}" msgid_literal)
    cpp_literal("${msgstr}" msgstr_literal)
    string(APPEND entries "    // ${SHOWN_AS}:${msgid_line}\n"
                          "    {${msgid_literal},\n     ${msgstr_literal}},\n")
    set(where "${SHOWN_AS}:${msgstr_line}")
    set(entry "${TABLE}[${entry_count}].translation")
    string(APPEND checks
      "static_assert(IsValidUtf8(${entry}), \"${where}: the translation is not valid UTF-8\");\n"
      "static_assert(IsShowableInCp437(${entry}),\n"
      "              \"${where}: the translation has a character code page 437 cannot show\");\n"
      "static_assert(FitsOnOneRow(${entry}),\n"
      "              \"${where}: the translation is longer than the 80-column screen\");\n")
    math(EXPR entry_count "${entry_count} + 1")
  endif()
  start_entry()
endmacro()

# Starts the entry's msgid or msgstr with the quoted string `quoted`.
macro(start_field name)
  po_unquote("${quoted}" ${name})
  set(has_${name} TRUE)
  set(field ${name})
  set(${name}_line ${line_number})
endmacro()

set(line_number 0)
file(READ "${PO_FILE}" rest)
# Some editors put one at the start of a UTF-8 file; it would read as a line of no known kind.
string(SUBSTRING "${rest}" 0 3 first_bytes)
string(HEX "${first_bytes}" first_bytes)
if(first_bytes STREQUAL "efbbbf")
  po_fail(1 "the file starts with a UTF-8 byte-order mark (EF BB BF): save it as UTF-8 without one")
endif()
start_entry()
while(NOT rest STREQUAL "")
  string(FIND "${rest}" "\n" end)
  if(end EQUAL -1)
    set(line "${rest}")
    set(rest "")
  else()
    string(SUBSTRING "${rest}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${rest}" ${next} -1 rest)
  endif()
  math(EXPR line_number "${line_number} + 1")
  string(STRIP "${line}" line)

  if(line STREQUAL "")
    finish_entry()
  elseif(line MATCHES "^#~")
    # An obsolete entry, kept by translators' tools for reference only.
  elseif(line MATCHES "^#")
    if(has_msgstr)
      finish_entry()
    endif()
    if(line MATCHES "^#,.*fuzzy")
      set(fuzzy TRUE)
    endif()
  elseif(line MATCHES "^msgid[ \t]+(.*)$")
    set(quoted "${CMAKE_MATCH_1}")  # before finishing the last entry, which matches again
    if(has_msgstr)
      finish_entry()
    endif()
    if(has_msgid)
      po_fail(${line_number} "a msgid without a msgstr before it")
    endif()
    start_field(msgid)
  elseif(line MATCHES "^msgstr[ \t]+(.*)$")
    set(quoted "${CMAKE_MATCH_1}")
    if(NOT has_msgid OR has_msgstr)
      po_fail(${line_number} "a msgstr without its msgid")
    endif()
    start_field(msgstr)
  elseif(line MATCHES "^\"")
    if(field STREQUAL "")
      po_fail(${line_number} "a string that belongs to no msgid or msgstr")
    endif()
    po_unquote("${line}" continued)
    string(APPEND ${field} "${continued}")
  elseif(line MATCHES "^(msgctxt|msgid_plural|msgstr\\[)")
    po_fail(${line_number}
            "${CMAKE_MATCH_1} is not used: each of the game's lines is one msgid and one msgstr")
  else()
    po_fail(${line_number} "not a line of a gettext catalogue: ${line}")
  endif()
endwhile()
finish_entry()
if(NOT header_seen)
  po_fail(1 "no header entry (msgid \"\") declaring charset=UTF-8")
endif()

file(WRITE "${OUTPUT}.new"
  "// Generated from ${SHOWN_AS} by cmake/PoCatalogue.cmake: edit the catalogue, not this.\n"
  "#pragma once\n\n"
  "#include \"game/catalogue.h\"\n\n"
  "namespace vurnu::game {\n\n"
  "inline constexpr CatalogueEntry ${TABLE}[] = {\n"
  "${entries}"
  "};\n\n"
  "${checks}\n"
  "}  // namespace vurnu::game\n")
# Rewritten only when it changed, so the game is not rebuilt for a comment in the catalogue.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
