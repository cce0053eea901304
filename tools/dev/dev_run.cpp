/*
 * Plays a key script through the whole program, headless. startRun has to succeed before SDL_main
 * is entered, as it reads the script and sets up the backend; it stands apart so that recording
 * can share it.
 */
#include "tools/dev/dev_run.h"

#include <cstdio>

#include "shell/startup.h"
#include "tools/dev/headless_run.h"

namespace {

constexpr int EXIT_TIMED_OUT = 2;
constexpr int EXIT_USAGE = 2;

void onDeadline(uint32_t now) {
    printf("run stopped at %u ms\n", now);
    // Gives the same status as a usage error, 2, so only the printed line tells them apart.
    endHeadlessRun(EXIT_TIMED_OUT);
}

}  // namespace

bool startRun(int argc, char** argv) {
    return startHeadlessRun(argc, argv,
                            "usage: velmora-dev run SCRIPT [--shot FRAME=FILE.png]... "
                            "[--hash-every N] [--hash-at FRAME]... [--max-ms MS] [--trace] "
                            "[--exit-after-game] [--pool-report] [--keep-replays]",
                            onDeadline);
}

int runCommand(int argc, char** argv) {
    if (!startRun(argc, argv)) return EXIT_USAGE;
    char name[] = "velmora";
    char* args[] = {name, nullptr};
    int status = SDL_main(1, args);
    fflush(stdout);
    return status;
}
