# The game font: the glyph text is the source, velmora-fontgen compiles it into Rastel_font.
set(VELMORA_FONT_TEXT ${CMAKE_SOURCE_DIR}/assets/font/rastel_8x8.txt)
velmora_generate(velmora-fontgen ${VELMORA_FONT_TEXT} ${VELMORA_GEN_DIR}/font.cpp "Compiling the font glyphs")
list(APPEND VELMORA_GENERATED_SOURCES ${VELMORA_GEN_DIR}/font.cpp)
