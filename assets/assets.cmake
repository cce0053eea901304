# Rules that turn the committed sources under assets/ into compiled-in arrays and sound files.
# Each rule runs a generator from tools/gen and appends what it makes to
# VELMORA_GENERATED_SOURCES (compiled-in data) or VELMORA_SFX_OUTPUTS (files under sfx/); the
# desktop icon is a target of its own.
# The generators rewrite an output only when its content changes, so an unchanged output keeps its
# timestamp and nothing built from it is rebuilt.
set(VELMORA_SFX_OUTPUTS "")

# One source file through one generator into one output file.
function(velmora_generate tool source output comment)
    add_custom_command(
        OUTPUT ${output}
        COMMAND ${tool} ${source} ${output}
        DEPENDS ${tool} ${source}
        COMMENT "${comment}"
        VERBATIM)
endfunction()

include(${CMAKE_SOURCE_DIR}/assets/font/font.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/assets/images/images.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/assets/sounds/sounds.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/assets/level/level.cmake OPTIONAL)
include(${CMAKE_SOURCE_DIR}/assets/icon/icon.cmake OPTIONAL)
# What the game compiles in, for the page's build to wait for as well.
add_custom_target(velmora_generated DEPENDS ${VELMORA_GENERATED_SOURCES})
if(VELMORA_SFX_OUTPUTS)
    add_custom_target(velmora_sfx ALL DEPENDS ${VELMORA_SFX_OUTPUTS})
endif()
