#!/usr/bin/env bash
# Rewrites the whole-game goldens under tests/golden/ (one trace and hash file and one folder of
# frame pictures for each of the six games: the generated script's and the autopilot's on every
# difficulty) from the game as it now plays, after installing what is missing and building like
# test.sh. Run it after a deliberate change to what the game shows or does, look at the pictures
# that changed, and commit them with the change. The autopilot's games replay its key scripts
# committed as tests/golden/autoplay-DIFFICULTY-keys.txt, which this deliberately leaves as they
# are, so that a change in the autopilot alone changes no golden; to fly new ones, write the
# output of `velmora-dev autoplay DIFFICULTY 1` into them first.
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/setup.sh"
install_missing
build "$ROOT/build"
(cd "$ROOT/build" &&
    VELMORA_UPDATE_GOLDEN=1 ctest -R 'WholeGameRegression\.MatchesItsGoldenTraceAndFrames' \
        -j3 --output-on-failure)
git -C "$ROOT" status --short -- tests/golden
