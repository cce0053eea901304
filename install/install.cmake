# cmake --install, in the layout of a game: the launcher in games/, the program in
# lib/games/velmora, its sounds as architecture-independent data in share/games/velmora, and the
# desktop entry, icons, metainfo and manual page where desktops and man look for them. The
# Debian package installs the same files under /usr.
include(GNUInstallDirs)
set(VELMORA_LAUNCHER_DIR games)
set(VELMORA_PROGRAM_DIR lib/games/velmora)
set(VELMORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/velmora)
# Software centres show the metainfo's screenshots from the web: this is where docs/screenshots
# is to be published (a reserved name until the project has an address of its own).
set(VELMORA_SCREENSHOT_URL "https://velmora.example/screenshots"
    CACHE STRING "Web address of the published docs/screenshots, for the metainfo")
set(VELMORA_APP_ID org.velmora.Velmora)

# The launcher finds the program and the sounds from its own place, so any prefix works.
configure_file(${CMAKE_CURRENT_LIST_DIR}/launcher.sh.in ${CMAKE_BINARY_DIR}/launcher.sh @ONLY)
# The metainfo carries the version.
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmora.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/${VELMORA_APP_ID}.metainfo.xml @ONLY)
# The manual page carries the version and names the installed files. `cmake --install --prefix`
# may choose another prefix than the configured one, so the page takes its prefix when it is
# installed; build/velmora.6 is the page for the configured prefix.
set(VELMORA_PREFIX @CMAKE_INSTALL_PREFIX@)
configure_file(${CMAKE_CURRENT_LIST_DIR}/velmora.6.in ${CMAKE_BINARY_DIR}/velmora.6.in @ONLY)
configure_file(${CMAKE_BINARY_DIR}/velmora.6.in ${CMAKE_BINARY_DIR}/velmora.6 @ONLY)
install(CODE "configure_file(\"${CMAKE_BINARY_DIR}/velmora.6.in\"
                             \"${CMAKE_BINARY_DIR}/installed/velmora.6\" @ONLY)")

install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_PROGRAM_DIR})
install(DIRECTORY ${VELMORA_SFX_DIR}/ DESTINATION ${VELMORA_DATA_DIR}/sfx)
install(PROGRAMS ${CMAKE_BINARY_DIR}/launcher.sh DESTINATION ${VELMORA_LAUNCHER_DIR}
        RENAME velmora)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/velmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/${VELMORA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_BINARY_DIR}/installed/velmora.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
foreach(size ${VELMORA_ICON_SIZES})
    install(FILES ${VELMORA_ICON_DIR}/${size}/velmora.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
