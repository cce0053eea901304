#!/usr/bin/env bash
# Turns a replay into a video to share: the frames at twice their size, nearest neighbour, at
# the pace they were recorded, through ffmpeg, which this installs when it is missing.
#   tools/replay_video.sh REPLAY OUT.mp4
# The replay plays headless; it needs no sfx/ and writes no Velmora.cfg.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
if [ $# -ne 2 ]; then
    echo "usage: $0 REPLAY OUT.mp4" >&2
    exit 2
fi
replay=$(realpath "$1")
out=$(realpath -m "$2")
install_missing ffmpeg
build "$ROOT/build"
"$ROOT/build/tools/dev/velmora-dev" replay "$replay" --video "$out" | tail -n 1
