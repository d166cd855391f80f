# SPDX-License-Identifier: GPL-2.0-or-later
# What `cmake --install` puts in place besides the executables: the title picture, the desktop
# entry, the icon, the AppStream metainfo and the manual page.
install(FILES ${PROJECT_SOURCE_DIR}/assets/vurnu.pal ${PROJECT_SOURCE_DIR}/assets/vurnu.kuv
        DESTINATION ${CMAKE_INSTALL_DATADIR}/vurnu)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/io.github.vurnu.Vurnu.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/assets/desktop/vurnu.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/FIDELITY.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
