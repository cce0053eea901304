#include "tools/dev/game_trace.h"

#include <cstdio>
#include <cstdlib>

#include "bosses/boss_enemy.h"
#include "level/level.h"
#include "platform/headless.h"
#include "shell/game_observer.h"

namespace {

bool G_tracing = false;
bool G_exitAfterGame = false;
int G_lastPhase = 0;

void line(const char* event, int value, bool withValue) {
    if (!G_tracing) return;
    printf(withValue ? "trace: %u %s %d\n" : "trace: %u %s\n", headlessFrameCount(), event, value);
}

void traceGameStart() {
    line("game-start", 0, false);
    G_lastPhase = Level::phase;
    line("phase", G_lastPhase, true);
}

void traceFrameEnd() {
    int phase = Level::phase;
    if (phase == G_lastPhase) return;
    G_lastPhase = phase;
    line("phase", phase, true);
    if (phase == PHASE_BOSS_FIGHT) line("boss", Level::be->id, true);
}

void traceContinue() {
    line("continue", 0, false);
}

void traceGameEnd(int score) {
    line("game-end", score, true);
    if (!G_exitAfterGame) return;
    fflush(stdout);
    exit(0);
}

const GameObserver G_trace = {traceGameStart, traceFrameEnd, traceContinue, traceGameEnd};

}  // namespace

void installGameTrace(bool trace, bool exitAfterGame) {
    G_tracing = trace;
    G_exitAfterGame = exitAfterGame;
    G_gameObserver = (trace || exitAfterGame) ? &G_trace : nullptr;
}
