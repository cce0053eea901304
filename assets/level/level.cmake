# The level script: velmora-levelgen compiles the designer's text into levelStream.
set(VELMORA_LEVEL_TEXT ${CMAKE_SOURCE_DIR}/assets/level/level.txt)
velmora_generate(velmora-levelgen ${VELMORA_LEVEL_TEXT} ${VELMORA_GEN_DIR}/level_stream.cpp "Compiling the level script")
list(APPEND VELMORA_GENERATED_SOURCES ${VELMORA_GEN_DIR}/level_stream.cpp)
