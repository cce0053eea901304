#!/usr/bin/env bash
# Installs what is missing, then builds and runs the whole suite twice: a plain build, and one
# with AddressSanitizer and UndefinedBehaviorSanitizer.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing
build "$ROOT/build"
(cd "$ROOT/build" && ctest --output-on-failure -j"$(nproc)")
build "$ROOT/build-asan" -DVELMORA_SANITIZE=ON
(cd "$ROOT/build-asan" && ctest --output-on-failure -j"$(nproc)")
