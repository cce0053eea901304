/*
 * Turns a difficulty name and a seed into a key script on stdout, refusing unusable arguments
 * before gameKeyScript is called.
 */
#include "tools/dev/dev_keys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tools/dev/game_keys.h"
#include "tools/dev/headless_run.h"

namespace {

constexpr int EXIT_USAGE = 2;

int usage() {
    printf("usage: velmora-dev keys easy|normal|hard SEED [--length MS]\n");
    return EXIT_USAGE;
}

}  // namespace

int keysCommand(int argc, char** argv) {
    if (argc != 2 && argc != 4) return usage();
    const int difficulty = difficultyFromName(argv[0]);
    uint32_t seed = 0;
    uint32_t length = GAME_SCRIPT_LENGTH_MS;
    if (difficulty < 0 || !parseArgumentNumber(argv[1], &seed)) return usage();
    if (argc == 4 && (strcmp(argv[2], "--length") || !parseArgumentNumber(argv[3], &length)))
        return usage();
    // fputs adds no newline of its own; formatKeyScript has already ended the last line with one.
    fputs(gameKeyScript(difficulty, seed, length).c_str(), stdout);
    return 0;
}
