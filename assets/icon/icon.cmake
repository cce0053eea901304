# The desktop icon: the light ship enlarged 4x on a transparent 128x128 canvas.
set(VELMORA_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/images/player/ship_light.png)
set(VELMORA_ICON ${CMAKE_BINARY_DIR}/velmora.png)
velmora_generate(velmora-icongen ${VELMORA_ICON_SOURCE} ${VELMORA_ICON} "Making the desktop icon")
add_custom_target(velmora_icon ALL DEPENDS ${VELMORA_ICON})
