#!/usr/bin/env bash
# Builds the browser page with Emscripten, from Debian's packages, into a folder of static files
# (index.html, velmora.js, velmora.wasm, the two packs of sounds, the service worker, the manifest
# and the icons) and prints the folder's path as its last line. Any static web host serves it,
# `python3 -m http.server` among them.
#
# usage: scripts/web.sh [BUILD_DIR]   (build-web/ in the work tree by default; the page is its page/)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# node-acorn: Emscripten's JavaScript optimiser needs it; python3 packs the sounds.
install_missing emscripten node-acorn python3
DIR=$(mkdir -p "${1:-$ROOT/build-web}" && cd "${1:-$ROOT/build-web}" && pwd)
{
    configure_lean "$DIR" -DVELMORA_PAGE=ON
    cmake --build "$DIR" -j"$(nproc)" --target velmora_page
} >&2
echo "$DIR/page"
