#!/usr/bin/env bash
# The build ./play.sh makes on a machine without GoogleTest: a scratch build with the suite and
# the developer tools left out and GoogleTest hidden from CMake. It must build the game and its
# sounds, the same sounds as this build's, and configure neither the suite nor the developer
# tools; built whole, it must install as the suite's build does.
#
# usage: game_only_build_test.sh CMAKE GENERATOR SOURCE_DIR BUILD_DIR SANITIZED(0|1) JOBS
CMAKE=$1
GENERATOR=$2
SOURCE=$3
BUILD=$4
SANITIZED=$5
JOBS=$6
if [ "$SANITIZED" != 0 ]; then
    echo "SKIPPED: the scratch build is a plain one whatever this build is; the plain build's suite runs it"
    exit 77
fi
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"

GAME="$SCRATCH/build"
# run WHAT COMMAND...: runs it with its output in a log, which a failure shows.
run() {
    local what=$1
    shift
    "$@" >"$SCRATCH/log" 2>&1 || fail "$what failed: $(tail -n 30 "$SCRATCH/log")"
}
run "the configure without the suite" "$CMAKE" -S "$SOURCE" -B "$GAME" -G "$GENERATOR" \
    -DVELMORA_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
for part in tests tools/dev; do
    [ ! -e "$GAME/$part" ] || fail "a build without the suite configured $part/"
done
run "the game's build" "$CMAKE" --build "$GAME" -j"$JOBS" --target velmora velmora_sfx
[ "$("$GAME/velmora" --version)" = "$("$BUILD/velmora" --version)" ] ||
    fail "the game answers --version with: $("$GAME/velmora" --version)"
diff -r "$BUILD/sfx" "$GAME/sfx" || fail "its sfx/ differs from this build's"

run "the whole build" "$CMAKE" --build "$GAME" -j"$JOBS"
run "cmake --install" "$CMAKE" --install "$GAME" --prefix "$SCRATCH/prefix"
for file in games/velmora lib/games/velmora/velmora share/applications/velmora.desktop \
    share/icons/hicolor/256x256/apps/velmora.png share/man/man6/velmora.6; do
    [ -e "$SCRATCH/prefix/$file" ] || fail "the install has no $file"
done
echo "the game alone built, played --version, made this build's sounds and installed"
