# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts in place besides the executables: the title picture, the desktop
# entry, the icon, the AppStream metainfo and a manual page for each executable.
install(FILES ${PROJECT_SOURCE_DIR}/assets/vurnu.pal ${PROJECT_SOURCE_DIR}/assets/vurnu.kuv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vurnu)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/io.github.vurnu.vurnu.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The pages name the version and the installed data directory.
foreach(page vurnu.6 vurnu-picture.1 vurnu-play.1)
  configure_file(${PROJECT_SOURCE_DIR}/assets/man/${page}.in ${PROJECT_BINARY_DIR}/man/${page} @ONLY)
  string(REGEX MATCH "[0-9]+$" section ${page})
  install(FILES ${PROJECT_BINARY_DIR}/man/${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/FIDELITY.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
