# cmake --install, in the layout of a game: the launcher in games/, the program in
# lib/games/velmora, its sounds as architecture-independent data in share/games/velmora, and the
# desktop entry, icons, metainfo and manual page where desktops and man look for them. The
# Debian package installs the same files under /usr.
include(GNUInstallDirs)
set(VELMORA_LAUNCHER_DIR games)
set(VELMORA_PROGRAM_DIR lib/games/velmora)
set(VELMORA_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/velmora)
# Software centres show the metainfo's screenshots from the web: the address where
# docs/screenshots is published. Without one the metainfo has no screenshots.
set(VELMORA_SCREENSHOT_URL ""
    CACHE STRING "Web address of the published docs/screenshots, for the metainfo")
# Older builds cached a reserved placeholder here, which no software centre can show.
if(VELMORA_SCREENSHOT_URL STREQUAL "https://velmora.example/screenshots")
    set_property(CACHE VELMORA_SCREENSHOT_URL PROPERTY VALUE "")
endif()
set(VELMORA_APP_ID org.velmora.Velmora)
set(VELMORA_INSTALL_SOURCES ${CMAKE_CURRENT_LIST_DIR})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${VELMORA_INSTALL_SOURCES}/metainfo_screenshots.xml.in)

# velmora_metainfo(FILE SCREENSHOT_URL): the metainfo with the version, and the screenshots of
# that address when there is one.
function(velmora_metainfo file screenshot_url)
    set(VELMORA_METAINFO_SCREENSHOTS "")
    if(screenshot_url)
        file(READ ${VELMORA_INSTALL_SOURCES}/metainfo_screenshots.xml.in screenshots)
        set(VELMORA_SCREENSHOT_URL ${screenshot_url})
        string(REGEX REPLACE "\n$" "" screenshots "${screenshots}")
        string(CONFIGURE "${screenshots}" VELMORA_METAINFO_SCREENSHOTS @ONLY)
    endif()
    configure_file(${VELMORA_INSTALL_SOURCES}/velmora.metainfo.xml.in ${file} @ONLY)
endfunction()

# The launcher finds the program and the sounds from its own place, so any prefix works.
configure_file(${CMAKE_CURRENT_LIST_DIR}/launcher.sh.in ${CMAKE_BINARY_DIR}/launcher.sh @ONLY)
velmora_metainfo(${CMAKE_BINARY_DIR}/${VELMORA_APP_ID}.metainfo.xml "${VELMORA_SCREENSHOT_URL}")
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
