# The level script: velmora-levelgen compiles the designer's text into levelStream.
set(VELMORA_LEVEL_TEXT ${CMAKE_SOURCE_DIR}/assets/level/level.txt)
add_custom_command(
    OUTPUT ${VELMORA_GEN_DIR}/level_stream.cpp
    COMMAND velmora-levelgen ${VELMORA_LEVEL_TEXT} ${VELMORA_GEN_DIR}/level_stream.cpp
    DEPENDS velmora-levelgen ${VELMORA_LEVEL_TEXT}
    COMMENT "Compiling the level script"
    VERBATIM)
list(APPEND VELMORA_GENERATED_SOURCES ${VELMORA_GEN_DIR}/level_stream.cpp)
