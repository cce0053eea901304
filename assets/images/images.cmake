# Compiled-in images: velmora-imagegen turns the manifest and its PNG sources into
# ${VELMORA_GEN_DIR}/assets/images.h and images.cpp.
set(VELMORA_IMAGE_DIR ${CMAKE_SOURCE_DIR}/assets/images)
file(GLOB_RECURSE VELMORA_IMAGE_PNGS CONFIGURE_DEPENDS ${VELMORA_IMAGE_DIR}/*.png)
# images.h holds only declarations and counts, and imagegen rewrites a file only when its content
# changes, so new pixels recompile images.cpp alone. images.h must stay the first output: the
# Makefile generator touches the other outputs of a rule when they are older than its first.
set(VELMORA_IMAGE_OUTPUTS ${VELMORA_GEN_DIR}/assets/images.h ${VELMORA_GEN_DIR}/assets/images.cpp)
add_custom_command(
    OUTPUT ${VELMORA_IMAGE_OUTPUTS}
    COMMAND velmora-imagegen ${VELMORA_IMAGE_DIR}/manifest.txt ${VELMORA_IMAGE_DIR}
            ${VELMORA_GEN_DIR}/assets
    DEPENDS velmora-imagegen ${VELMORA_IMAGE_DIR}/manifest.txt ${VELMORA_IMAGE_PNGS}
    COMMENT "Converting the compiled-in images"
    VERBATIM)
list(APPEND VELMORA_GENERATED_SOURCES ${VELMORA_GEN_DIR}/assets/images.cpp)
