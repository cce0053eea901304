#!/usr/bin/env bash
# Installs what the game's build needs when it is missing, builds the game and its sounds (and
# nothing else), and starts it from its build directory (where sfx/ is).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing
configure_lean "$ROOT/build"
cmake --build "$ROOT/build" -j"$(nproc)" --target velmora velmora_sfx
cd "$ROOT/build"
exec ./velmora
