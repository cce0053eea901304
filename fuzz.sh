#!/usr/bin/env bash
# Builds one libFuzzer target with clang (AddressSanitizer and UBSan on) and runs it:
#   ./fuzz.sh bmp|config|replay SECONDS
# The seeds in tests/fuzz/corpus/TARGET are read, never written; what the fuzzer learns goes to
# build-fuzz/corpus/TARGET and a failing input to build-fuzz/TARGET-crash-... Status 0: nothing found.
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"

declare -A SOURCES=(
    [bmp]="platform/bmp.cpp"
    [config]="shell/config.cpp shell/services/settings.cpp"
    [replay]=""  # it links the whole game, built below
)
# The settings file is seven bytes: longer inputs only repeat the same paths.
# A replay of 600 frames, with its first checkpoint, shows every path of its reader.
declare -A MAX_LEN=([bmp]=4096 [config]=16 [replay]=16384)

target=${1:-none}
seconds=${2:-}
if [[ -z ${SOURCES[$target]+set} || ! $seconds =~ ^[0-9]+$ ]]; then
    echo "usage: $0 bmp|config|replay SECONDS" >&2
    exit 2
fi

install_missing clang-14 libclang-rt-14-dev
out="$ROOT/build-fuzz"
mkdir -p "$out/corpus/$target"
sources=()
for source in tests/fuzz/${target}_fuzz.cpp ${SOURCES[$target]}; do sources+=("$ROOT/$source"); done
game=()
if [[ $target == replay ]]; then
    # It plays the replays it accepts: the whole game, built by clang with the same sanitizers
    # and coverage, and run where that build's sfx/ is, as the seeds were recorded.
    core="$out/game"
    configure "$core" -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DVELMORA_SANITIZE=ON -DVELMORA_TESTS=OFF -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link \
        >/dev/null
    cmake --build "$core" -j8 --target velmora_core velmora_sfx >/dev/null
    game=(-I"$core/generated" "$core/libvelmora_core.a" $(pkg-config --libs sdl2 SDL2_mixer) -lm)
    cd "$core"
fi
clang++-14 -std=c++20 -O1 -g -Wall -Wextra -Werror -I"$ROOT" \
    -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer \
    "${sources[@]}" "${game[@]}" -o "$out/${target}_fuzz"
"$out/${target}_fuzz" -max_total_time="$seconds" -max_len="${MAX_LEN[$target]}" \
    -print_final_stats=1 -artifact_prefix="$out/$target-" \
    "$out/corpus/$target" "$ROOT/tests/fuzz/corpus/$target"
