/*
 * Hands the program's arguments to the command named by the first one and returns that command's
 * result as the exit status. One table serves both the lookup and the usage text, so a new command
 * needs only its entry there. A missing or unknown name prints the usage and gives status 2.
 */
#include <csignal>
#include <cstdio>
#include <cstring>

#include "tools/dev/dev_assets.h"
#include "tools/dev/dev_autoplay.h"
#include "tools/dev/dev_bench.h"
#include "tools/dev/dev_compare_window.h"
#include "tools/dev/dev_keys.h"
#include "tools/dev/dev_level.h"
#include "tools/dev/dev_replay.h"
#include "tools/dev/dev_run.h"
#include "tools/dev/dev_scene.h"
#include "tools/dev/dev_sheet.h"

namespace {

struct Command {
    const char* name;
    int (*run)(int argc, char** argv);
};

const Command COMMANDS[] = {
    {"assets", assetsCommand}, {"autoplay", autoplayCommand},
    {"bench", benchCommand},   {"compare-window", compareWindowCommand},
    {"keys", keysCommand},     {"level", levelCommand},
    {"record", recordCommand}, {"replay", replayCommand},
    {"run", runCommand},       {"scene", sceneCommand},
    {"sheet", sheetCommand},
};

int usage() {
    printf("usage: velmora-dev COMMAND [ARGS]\ncommands:");
    for (const Command& command : COMMANDS) printf(" %s", command.name);
    printf("\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGXFSZ, SIG_IGN);  // as the game does: a write past the size limit fails, not kills
    if (argc < 2) return usage();
    // A command sees only what follows its name: "run a.txt --trace" calls it with argc 2 and
    // argv[0] "a.txt".
    for (const Command& command : COMMANDS)
        if (!strcmp(argv[1], command.name)) return command.run(argc - 2, argv + 2);
    return usage();
}
