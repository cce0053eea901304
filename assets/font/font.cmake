# The game font: the glyph text is the source, velmora-fontgen compiles it into Rastel_font.
set(VELMORA_FONT_TEXT ${CMAKE_SOURCE_DIR}/assets/font/rastel_8x8.txt)
add_custom_command(
    OUTPUT ${VELMORA_GEN_DIR}/font.cpp
    COMMAND velmora-fontgen ${VELMORA_FONT_TEXT} ${VELMORA_GEN_DIR}/font.cpp
    DEPENDS velmora-fontgen ${VELMORA_FONT_TEXT}
    COMMENT "Compiling the font glyphs"
    VERBATIM)
list(APPEND VELMORA_GENERATED_SOURCES ${VELMORA_GEN_DIR}/font.cpp)
