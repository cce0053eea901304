# cmake --install: the game and its sounds under lib/velmora, the launcher that takes its name
# in bin/, and the desktop entry with its icon.
include(GNUInstallDirs)
set(VELMORA_INSTALL_DIR lib/velmora)
install(TARGETS velmora RUNTIME DESTINATION ${VELMORA_INSTALL_DIR})
install(DIRECTORY ${VELMORA_SFX_DIR}/ DESTINATION ${VELMORA_INSTALL_DIR}/sfx)
install(PROGRAMS ${CMAKE_CURRENT_LIST_DIR}/launcher.sh DESTINATION ${CMAKE_INSTALL_BINDIR}
        RENAME velmora)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/velmora.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${VELMORA_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
