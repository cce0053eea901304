#!/usr/bin/env bash
# Regenerates the README's screenshots in docs/screenshots/. Plays the whole game headless with
# tools/dev/scenes/screenshots.txt once with --trace to learn when each moment comes, then again
# saving those frames, each scaled to 2x with nearest-neighbour as the window shows it. Both runs
# play the same frames, so the moments found in the first are the frames saved in the second.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
install_missing imagemagick
build "$ROOT/build"

SCENE=$ROOT/tools/dev/scenes/screenshots.txt
OUT=$ROOT/docs/screenshots
DEV=$ROOT/build/tools/dev/velmora-dev
MAX_MS=3000000

# Frames fixed by the key script's timings: the title and menu present one frame a pass.
TITLE_FRAME=500
MENU_FRAME=1300

# Frames after a traced moment, fixed by the game's own rules.
CHAIN_SHOWN=4        # a chain notification stays up for 16 frames
LASER_GROWN=100      # the beams reach across the screen
BOSS_FIGHTING=1000   # past the boss's entrance, well into its first pattern
FIRE_BURNING=40      # the fire explosion at its height
REPORT_WRITTEN=360   # the box has opened (200 frames) and every line is up (129 more)
NARROWED_SHOWN=60

# A scratch directory with the build's sfx/: the run writes Velmora.cfg where it plays, and a
# settings file of the developer's own must not change the bindings.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ln -s "$ROOT/build/sfx" "$WORK/sfx"
cd "$WORK"

play() {
    rm -f Velmora.cfg
    "$DEV" run "$SCENE" --trace --exit-after-game --max-ms "$MAX_MS" "$@"
}

# moment N EVENT: the frame of the Nth trace line whose event matches the regular expression.
moment() {
    local frame
    frame=$(grep -E "^trace: [0-9]+ ($2)\$" trace.txt | sed -n "$1p" | cut -d' ' -f2)
    if [ -z "$frame" ]; then
        echo "screenshots: no trace line $1 matching '$2'" >&2
        exit 1
    fi
    echo "$frame"
}

echo "Playing the game once to find the moments ..."
play >trace.txt

SHOTS=(
    "title=$TITLE_FRAME"
    "menu=$MENU_FRAME"
    "chapter1=$(($(moment 1 'chain [0-9]+') + CHAIN_SHOWN))"
    "laser=$(($(moment 1 'lasers [2-9][0-9]*') + LASER_GROWN))"
    "boss1=$(($(moment 1 'phase 3') + BOSS_FIGHTING))"
    "explosion=$(($(moment 1 'phase 5') + FIRE_BURNING))"
    "report=$(($(moment 1 'phase 6') + REPORT_WRITTEN))"
    "chapter2=$(($(moment 1 'playfield [1-9][0-9]* [0-9]+') + NARROWED_SHOWN))"
    "boss2=$(($(moment 2 'phase 3') + BOSS_FIGHTING))"
)

arguments=()
for shot in "${SHOTS[@]}"; do arguments+=(--shot "${shot#*=}=${shot%%=*}.png"); done
echo "Playing it again for the frames ..."
play "${arguments[@]}" >/dev/null

mkdir -p "$OUT"
for shot in "${SHOTS[@]}"; do
    name=${shot%%=*}
    convert "$name.png" -filter point -resize 200% -strip -define png:exclude-chunks=date,time \
        "$OUT/$name.png"
    echo "$OUT/$name.png: frame ${shot#*=}"
done
