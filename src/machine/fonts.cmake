# SPDX-License-Identifier: GPL-2.0-or-later
target_sources(vurnu_core PRIVATE ${CMAKE_CURRENT_LIST_DIR}/font.cpp ${CMAKE_CURRENT_LIST_DIR}/font_8x16.cpp ${CMAKE_CURRENT_LIST_DIR}/font_8x8.cpp)
