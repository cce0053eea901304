# The page: the game's code with the web backend, linked by Emscripten into velmora.js and
# velmora.wasm beside index.html and the packed sounds, in VELMORA_PAGE_DIR. The compiled-in data
# and the sounds come from the desktop build in VELMORA_HOST_BUILD, whose generators run on the
# build machine (platform/web/page.cmake starts this build from there).
if(NOT VELMORA_HOST_BUILD OR NOT VELMORA_PAGE_DIR)
    message(FATAL_ERROR "The page is built from a desktop build: "
                        "set VELMORA_HOST_BUILD and VELMORA_PAGE_DIR (scripts/web.sh does)")
endif()
set(VELMORA_WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(VELMORA_HOST_GENERATED ${VELMORA_HOST_BUILD}/generated)
file(GLOB_RECURSE VELMORA_HOST_GENERATED_SOURCES CONFIGURE_DEPENDS ${VELMORA_HOST_GENERATED}/*.cpp)
file(GLOB_RECURSE VELMORA_HOST_SOUNDS CONFIGURE_DEPENDS ${VELMORA_HOST_BUILD}/sfx/*)

add_executable(velmora shell/main.cpp ${VELMORA_CORE_SOURCES} ${VELMORA_HOST_GENERATED_SOURCES})
target_include_directories(velmora PRIVATE ${CMAKE_SOURCE_DIR} ${VELMORA_HOST_GENERATED})
set_target_properties(velmora PROPERTIES SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${VELMORA_PAGE_DIR})
# The page's halves of the backend and the mixer, and its own scripts, ahead of the game.
set(VELMORA_PAGE_LIBRARIES backend_web.js mixer_web.js)
set(VELMORA_PAGE_SCRIPTS page.js page_input.js page_sound.js)
# Asyncify lets the game's own loops sleep and hand the page its turn; the sounds and Velmora.cfg
# live in Emscripten's file system, which the page's scripts fill.
target_link_options(velmora PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1)
foreach(script ${VELMORA_PAGE_LIBRARIES})
    target_link_options(velmora PRIVATE "SHELL:--js-library ${VELMORA_WEB_DIR}/${script}")
    set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_DIR}/${script})
endforeach()
foreach(script ${VELMORA_PAGE_SCRIPTS})
    target_link_options(velmora PRIVATE "SHELL:--pre-js ${VELMORA_WEB_DIR}/${script}")
    set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_DIR}/${script})
endforeach()
# The optimiser's acorn, where platform/web/page.cmake found it.
set_target_properties(velmora PROPERTIES
    CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=${VELMORA_NODE_MODULES}")

set(VELMORA_PAGE_FILES ${VELMORA_PAGE_DIR}/index.html ${VELMORA_PAGE_DIR}/velmora.png
    ${VELMORA_PAGE_DIR}/velmora-sounds.pack ${VELMORA_PAGE_DIR}/velmora-sounds-full.pack)
add_custom_command(
    OUTPUT ${VELMORA_PAGE_DIR}/index.html ${VELMORA_PAGE_DIR}/velmora.png
    COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_WEB_DIR}/index.html ${VELMORA_PAGE_DIR}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_HOST_BUILD}/icons/64/velmora.png
            ${VELMORA_PAGE_DIR}/velmora.png
    DEPENDS ${VELMORA_WEB_DIR}/index.html ${VELMORA_HOST_BUILD}/icons/64/velmora.png
    COMMENT "Copying the page and its icon"
    VERBATIM)
add_custom_command(
    OUTPUT ${VELMORA_PAGE_DIR}/velmora-sounds.pack
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/pack_files.py ${VELMORA_HOST_BUILD}/sfx
            ${VELMORA_PAGE_DIR}/velmora-sounds.pack
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/pack_files.py ${VELMORA_HOST_SOUNDS}
    COMMENT "Packing the sounds for the page"
    VERBATIM)
# The real sounds, fetched only when the player turns sound on.
add_custom_command(
    OUTPUT ${VELMORA_PAGE_DIR}/velmora-sounds-full.pack
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tools/web/pack_files.py --whole ${VELMORA_HOST_BUILD}/sfx
            ${VELMORA_PAGE_DIR}/velmora-sounds-full.pack
    DEPENDS ${CMAKE_SOURCE_DIR}/tools/web/pack_files.py ${VELMORA_HOST_SOUNDS}
    COMMENT "Packing the real sounds for the page"
    VERBATIM)
add_custom_target(velmora_page_files ALL DEPENDS ${VELMORA_PAGE_FILES})
