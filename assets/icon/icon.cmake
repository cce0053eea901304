# The desktop icon in the icon theme's sizes: the light ship enlarged by the whole factor each
# size allows (1x at 32 and 48, up to 8x at 256) on a transparent canvas, icons/SIZE/velmora.png.
set(VELMORA_ICON_SOURCE ${CMAKE_SOURCE_DIR}/assets/images/player/ship_light.png)
set(VELMORA_ICON_SIZES 32 48 64 128 256)
set(VELMORA_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(VELMORA_ICONS "")
foreach(size ${VELMORA_ICON_SIZES})
    set(icon ${VELMORA_ICON_DIR}/${size}/velmora.png)
    add_custom_command(
        OUTPUT ${icon}
        COMMAND velmora-icongen ${VELMORA_ICON_SOURCE} ${icon} ${size}
        DEPENDS velmora-icongen ${VELMORA_ICON_SOURCE}
        COMMENT "Making the ${size}x${size} desktop icon"
        VERBATIM)
    list(APPEND VELMORA_ICONS ${icon})
endforeach()
add_custom_target(velmora_icon ALL DEPENDS ${VELMORA_ICONS})
