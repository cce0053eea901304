# The page (platform/web/web.cmake), built with the rest when asked for with -DVELMORA_PAGE=ON
# (./test.sh's plain build and scripts/web.sh ask): a build of its own, which takes the compiled-in
# data and the sounds from this one and leaves the static files in page/.
# Emscripten's JavaScript optimiser needs acorn (Debian's node-acorn), which Debian keeps where
# node does not look: without it the page's link would fail, so the configure stops instead.
option(VELMORA_PAGE "Build the browser page with Emscripten (needs emscripten and node-acorn)" OFF)
set(VELMORA_PAGE_DIR ${CMAKE_BINARY_DIR}/page)
if(VELMORA_PAGE)
    find_program(VELMORA_EMCC emcc)
    set(VELMORA_NODE_MODULES /usr/share/nodejs
        CACHE PATH "Where the node modules Emscripten needs are")
    find_file(VELMORA_ACORN acorn/package.json PATHS ${VELMORA_NODE_MODULES} NO_DEFAULT_PATH)
    if(NOT VELMORA_EMCC OR NOT VELMORA_ACORN)
        message(FATAL_ERROR "The page (-DVELMORA_PAGE=ON) is built with Emscripten and its "
                            "acorn: install the packages emscripten node-acorn")
    endif()
    include(ExternalProject)
    get_filename_component(emscripten_root ${VELMORA_EMCC} REALPATH)
    get_filename_component(emscripten_root ${emscripten_root} DIRECTORY)
    ExternalProject_Add(velmora_page
        SOURCE_DIR ${CMAKE_SOURCE_DIR}
        BINARY_DIR ${CMAKE_BINARY_DIR}/page-build
        CMAKE_ARGS
            -DCMAKE_TOOLCHAIN_FILE=${emscripten_root}/cmake/Modules/Platform/Emscripten.cmake
            -DCMAKE_BUILD_TYPE=Release
            -DVELMORA_WERROR=${VELMORA_WERROR}
            -DVELMORA_HOST_BUILD=${CMAKE_BINARY_DIR}
            -DVELMORA_PAGE_DIR=${VELMORA_PAGE_DIR}
            -DVELMORA_NODE_MODULES=${VELMORA_NODE_MODULES}
        INSTALL_COMMAND ""
        BUILD_ALWAYS ON
        DEPENDS velmora_generated velmora_sfx velmora_icon)
endif()
