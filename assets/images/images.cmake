# Compiled-in images: velmora-imagegen turns the manifest and its PNG sources into
# ${VELMORA_GEN_DIR}/assets/image_ids.h (the ids alone), images.h and images.cpp.
set(VELMORA_IMAGE_DIR ${CMAKE_SOURCE_DIR}/assets/images)
file(GLOB_RECURSE VELMORA_IMAGE_PNGS CONFIGURE_DEPENDS ${VELMORA_IMAGE_DIR}/*.png)
# imagegen rewrites a file only when its content changes, and the two headers hold only ids,
# declarations and counts, so new pixels recompile images.cpp alone. The outputs are listed in
# the order imagegen writes them: the Makefile generator touches the other outputs of a rule when
# they are older than its first.
set(VELMORA_IMAGE_OUTPUTS ${VELMORA_GEN_DIR}/assets/image_ids.h ${VELMORA_GEN_DIR}/assets/images.h
    ${VELMORA_GEN_DIR}/assets/images.cpp)
add_custom_command(
    OUTPUT ${VELMORA_IMAGE_OUTPUTS}
    COMMAND velmora-imagegen ${VELMORA_IMAGE_DIR}/manifest.txt ${VELMORA_IMAGE_DIR}
            ${VELMORA_GEN_DIR}/assets
    DEPENDS velmora-imagegen ${VELMORA_IMAGE_DIR}/manifest.txt ${VELMORA_IMAGE_PNGS}
    COMMENT "Converting the compiled-in images"
    VERBATIM)
list(APPEND VELMORA_GENERATED_SOURCES ${VELMORA_GEN_DIR}/assets/images.cpp)

# The level compiler checks a level's image ids against the image list, so it waits for the ids;
# the game library waits too, so that the two never run the converter at once.
add_custom_target(velmora_image_ids DEPENDS ${VELMORA_IMAGE_OUTPUTS})
add_dependencies(velmora-levelgen velmora_image_ids)
target_include_directories(velmora-levelgen PRIVATE ${VELMORA_GEN_DIR})
