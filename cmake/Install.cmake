# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts in place besides the executables: the title picture, the desktop
# entry, the icon, the AppStream metainfo, and a manual page and a bash completion for each
# executable.
install(FILES ${PROJECT_SOURCE_DIR}/assets/vurnu.pal ${PROJECT_SOURCE_DIR}/assets/vurnu.kuv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vurnu)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/io.github.vurnu.vurnu.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/FIDELITY.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Each executable's page (naming the version and the installed data directory) and its bash
# completion, installed only with the executable: a build of the game alone (the play preset
# builds no tools) installs the game's own and nothing that is missing.
function(vurnu_install_beside program file destination)
  install(CODE "
    if(EXISTS \"$<TARGET_FILE:${program}>\")
      file(INSTALL DESTINATION \"\${CMAKE_INSTALL_PREFIX}/${destination}\" TYPE FILE
           FILES \"${file}\")
    endif()")
endfunction()
foreach(program vurnu vurnu-picture vurnu-play)
  if(NOT TARGET ${program})
    continue()
  endif()
  if(program STREQUAL "vurnu")
    set(page ${program}.6)
  else()
    set(page ${program}.1)
  endif()
  string(REGEX MATCH "[0-9]+$" section ${page})
  configure_file(${PROJECT_SOURCE_DIR}/assets/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  vurnu_install_beside(${program} ${PROJECT_BINARY_DIR}/man/${page}
                       ${CMAKE_INSTALL_MANDIR}/man${section})
  vurnu_install_beside(${program} ${PROJECT_SOURCE_DIR}/assets/completion/${program}
                       ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
endforeach()
