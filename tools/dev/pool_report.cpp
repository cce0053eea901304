#include "tools/dev/pool_report.h"

#include <cstdio>
#include <cstdlib>

#include "enemies/enemies_array.h"
#include "level/drawing_candidates.h"
#include "player/bullet_array.h"

namespace {

struct PoolCounter {
    const char* name;
    const int* refused;
};

const PoolCounter POOLS[] = {
    {"draw-queue", &G_drawQueueOverflows},
    {"enemies", &G_enemiesRefused},
    {"bullets", &G_bulletsRefused},
    {"homings", &G_homingsRefused},
};

void printPoolReport() {
    for (const PoolCounter& pool : POOLS) printf("pool: %s %d\n", pool.name, *pool.refused);
    fflush(stdout);
}

}  // namespace

// The run may end by returning from the program or by exit() from a deadline or the end of
// the game; an exit handler covers all three.
void installPoolReport() {
    atexit(printPoolReport);
}
