#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game from its build directory (where sfx/ is).
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing
build "$ROOT/build"
cd "$ROOT/build"
exec ./velmora
