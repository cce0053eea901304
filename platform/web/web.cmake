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
set(VELMORA_PAGE_SCRIPTS page.js page_input.js page_sound.js page_scores.js page_offline.js
    page_replays.js)
# The drawing's spans and the frame's widening to the canvas's bytes become vector code: more
# than a third of a frame's script without it.
target_compile_options(velmora PRIVATE -msimd128)
# Asyncify lets the game's own loops sleep and hand the page its turn. Left to itself it would
# take every call through a function table (the patterns', the bosses', the mixer's) for one that
# may sleep, and slow the whole game down; only the backend's pump and delay and the script's
# commands sleep that way, so the functions that may be under a sleep are named in asyncify.txt
# instead. It names each in the source, inlined or not: the linker reports those the optimiser
# has inlined as not found. One left out stops the page at its first sleep there ("unreachable").
# A replay watched or recorded in the page sleeps on the playback's and the recorder's paths too
# (a paced replay's clock, for one), which are named there as well.
# The sounds and Velmora.cfg live in Emscripten's file system, which the page's scripts fill.
target_link_options(velmora PRIVATE
    -sASYNCIFY -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_IGNORE_INDIRECT
    -sASYNCIFY_ADD=@${VELMORA_WEB_DIR}/asyncify.txt -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1)
set_property(TARGET velmora APPEND PROPERTY LINK_DEPENDS ${VELMORA_WEB_DIR}/asyncify.txt)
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

# The files the service worker keeps for playing offline, beside the game's velmora.js and .wasm.
set(VELMORA_PAGE_NAMES index.html velmora.webmanifest velmora.png velmora-256.png
    velmora-sounds.pack)
list(TRANSFORM VELMORA_PAGE_NAMES PREPEND ${VELMORA_PAGE_DIR}/ OUTPUT_VARIABLE VELMORA_PAGE_FILES)
add_custom_command(
    OUTPUT ${VELMORA_PAGE_DIR}/index.html ${VELMORA_PAGE_DIR}/velmora.webmanifest
           ${VELMORA_PAGE_DIR}/velmora.png ${VELMORA_PAGE_DIR}/velmora-256.png
    COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_WEB_DIR}/index.html
            ${VELMORA_WEB_DIR}/velmora.webmanifest ${VELMORA_PAGE_DIR}
    COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_HOST_BUILD}/icons/64/velmora.png
            ${VELMORA_PAGE_DIR}/velmora.png
    COMMAND ${CMAKE_COMMAND} -E copy ${VELMORA_HOST_BUILD}/icons/256/velmora.png
            ${VELMORA_PAGE_DIR}/velmora-256.png
    DEPENDS ${VELMORA_WEB_DIR}/index.html ${VELMORA_WEB_DIR}/velmora.webmanifest
            ${VELMORA_HOST_BUILD}/icons/64/velmora.png ${VELMORA_HOST_BUILD}/icons/256/velmora.png
    COMMENT "Copying the page, its manifest and its icons"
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
# The worker keeps the page's files and the game; the real sounds it keeps once they are fetched.
set(VELMORA_WORKER_KEEPS ${VELMORA_PAGE_NAMES} velmora.js velmora.wasm)
list(JOIN VELMORA_WORKER_KEEPS "," worker_keeps)
add_custom_command(
    OUTPUT ${VELMORA_PAGE_DIR}/velmora-worker.js
    COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${VELMORA_PAGE_DIR}
            -DTEMPLATE=${VELMORA_WEB_DIR}/velmora-worker.js -DFILES=${worker_keeps}
            -P ${VELMORA_WEB_DIR}/stamp_worker.cmake
    DEPENDS ${VELMORA_WEB_DIR}/stamp_worker.cmake ${VELMORA_WEB_DIR}/velmora-worker.js
            ${VELMORA_PAGE_FILES} velmora
    COMMENT "Writing the page's service worker for this version"
    VERBATIM)
add_custom_target(velmora_page_files ALL
    DEPENDS ${VELMORA_PAGE_FILES} ${VELMORA_PAGE_DIR}/velmora-sounds-full.pack
            ${VELMORA_PAGE_DIR}/velmora-worker.js)
