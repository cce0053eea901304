#!/usr/bin/env bash
# The long soak: whole games on every difficulty, one per seed (2 to 9 unless seeds are given),
# in the AddressSanitizer+UndefinedBehaviorSanitizer build, as many at once as there are cores.
# Each game must end with no sanitizer report, no refused pool request and its phases in
# order. Installs what is missing and builds like test.sh. Logs: build-asan/soak/.
#
#   ./soak.sh            seeds 2..9
#   ./soak.sh 11 12 40   those seeds
source "$(dirname "${BASH_SOURCE[0]}")/scripts/setup.sh"
install_missing
BUILD="$ROOT/build-asan"
build "$BUILD" -DVELMORA_SANITIZE=ON

SEEDS=("$@")
((${#SEEDS[@]})) || SEEDS=(2 3 4 5 6 7 8 9)
LOGS="$BUILD/soak"
rm -rf "$LOGS"
mkdir -p "$LOGS"

# One game: difficulty and seed; its test's output goes to a log named after both.
soak_one() {
    local difficulty=$1 seed=$2
    VELMORA_SOAK_SEED=$seed VELMORA_SOAK_MS=0 "$BUILD/tests/velmora_tests" \
        --gtest_filter="Difficulties/WholeGameSoak.*/$difficulty" >"$LOGS/$difficulty-$seed.log" 2>&1
}
export -f soak_one
export BUILD LOGS

for seed in "${SEEDS[@]}"; do
    for difficulty in easy normal hard; do echo "$difficulty $seed"; done
done | xargs -P "$(nproc)" -L 1 bash -c 'soak_one "$0" "$1" && echo "passed: $0 seed $1" ||
    echo "FAILED: $0 seed $1 (see $LOGS/$0-$1.log)"' | tee "$LOGS/summary.txt"

passed=$(grep -c '^passed:' "$LOGS/summary.txt" || true)
failed=$(grep -c '^FAILED:' "$LOGS/summary.txt" || true)
echo "$passed passed, $failed failed"
((failed == 0))
