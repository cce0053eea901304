#!/usr/bin/env bash
# Installs what is missing, checks that every C++ and JavaScript file follows .clang-format, then
# builds and runs the whole suite twice: a plain build with the browser page, and one with
# AddressSanitizer and UndefinedBehaviorSanitizer. Both treat warnings as errors.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

check_format() {
    local listed files
    listed=$(git -C "$ROOT" ls-files '*.cpp' '*.h' '*.js' '*.mjs')
    mapfile -t files <<<"$listed"
    (cd "$ROOT" && clang-format --dry-run --Werror "${files[@]}") && return 0
    echo "These files do not follow .clang-format. Reformat them with:" >&2
    echo "    cd $ROOT && git ls-files '*.cpp' '*.h' '*.js' '*.mjs' | xargs clang-format -i" >&2
    exit 1
}

# Beside what the game needs: GoogleTest; python3, which checks the tests' time limits and packs
# the page's sounds; Xvfb, xdotool, x11-utils, python3-xlib and ImageMagick, with which the display
# tests start, drive, measure, close and capture the real window, and NumPy, with which they find
# a sound in what the game played; the formatter; Debian's packaging tools and
# the validators of the desktop files, which the suite runs, ffmpeg for the replay videos, and
# Emscripten (with the acorn its optimiser needs), node and Chromium, which build and play the
# browser page; util-linux and mount, whose prlimit, unshare and mount make the settings' writes
# fail for real.
install_missing "${GTEST_PACKAGES[@]}" python3 python3-xlib python3-numpy xvfb xdotool x11-utils imagemagick \
    clang-format build-essential debhelper lintian desktop-file-utils appstream man-db \
    file ffmpeg emscripten node-acorn nodejs chromium util-linux mount
check_format
build "$ROOT/build" -DVELMORA_WERROR=ON -DVELMORA_PAGE=ON
(cd "$ROOT/build" && ctest --output-on-failure -j"$(nproc)")
build "$ROOT/build-asan" -DVELMORA_SANITIZE=ON -DVELMORA_WERROR=ON
(cd "$ROOT/build-asan" && ctest --output-on-failure -j"$(nproc)")
