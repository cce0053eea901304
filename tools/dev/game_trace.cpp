#include "tools/dev/game_trace.h"

#include <cstdarg>
#include <cstdio>

#include "bosses/boss_enemy.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/headless.h"
#include "player/bullet_array.h"
#include "shell/game_observer.h"
#include "shell/services/game_state.h"
#include "tools/dev/headless_run.h"

namespace {

bool G_tracing = false;
bool G_exitAfterGame = false;
int G_lastPhase = 0;
int G_lastChain = 0;
int G_lastLasers = 0;
int G_lastMinX = 0;
bool G_playfieldMoving = false;
int G_scoreAtReport = 0;

// One "trace: F ..." line, the rest formatted as printf does.
void line(const char* format, ...) {
    if (!G_tracing) return;
    printf("trace: %u ", headlessFrameCount());
    va_list values;
    va_start(values, format);
    vprintf(format, values);
    va_end(values);
    printf("\n");
}

int activeLasers() {
    int count = 0;
    for (const Laser& laser : Level::bArray->lasers) count += laser.active ? 1 : 0;
    return count;
}

void traceGameStart() {
    line("game-start");
    G_lastPhase = Level::phase;
    G_lastChain = G_chainStatus;
    G_lastLasers = 0;
    G_lastMinX = G_minX;
    G_playfieldMoving = false;
    line("phase %d", G_lastPhase);
}

// The fight clock keeps the time left until the next fight, and the battle report pays for it.
void traceFightEnd(int phase) {
    const int secondsLeft = Level::be->getTimeout();
    if (phase == PHASE_BOSS_EXPLOSION)
        line("boss-end %d %s", Level::be->id,
             bossFellToDamage(G_lastPhase) ? "destroyed" : "timeout");
    if (phase == PHASE_BATTLE_REPORT) G_scoreAtReport = G_score;
    if (G_lastPhase == PHASE_BATTLE_REPORT)
        line("bonus %d %d", secondsLeft, G_score - G_scoreAtReport);
}

void tracePhase() {
    int phase = Level::phase;
    if (phase == G_lastPhase) return;
    traceFightEnd(phase);
    G_lastPhase = phase;
    line("phase %d", phase);
    if (phase == PHASE_BOSS_FIGHT) line("boss %d", Level::be->id);
}

// Only a completed chain raises the count; a broken one drops it without a line.
void traceChain() {
    int chain = G_chainStatus;
    if (chain > G_lastChain) line("chain %d", chain);
    G_lastChain = chain;
}

void traceLasers() {
    int lasers = activeLasers();
    if (lasers != G_lastLasers) line("lasers %d", lasers);
    G_lastLasers = lasers;
}

// The bounds slide a pixel a frame; one line once they have come to rest.
void tracePlayfield() {
    if (G_minX != G_lastMinX) {
        G_lastMinX = G_minX;
        G_playfieldMoving = true;
        return;
    }
    if (!G_playfieldMoving) return;
    G_playfieldMoving = false;
    line("playfield %d %d", G_minX, G_maxX);
}

void traceFrameEnd() {
    tracePhase();
    traceChain();
    traceLasers();
    tracePlayfield();
}

// Continuing empties the score: what the report pays from then on starts from 0.
void traceContinue() {
    line("continue");
    if (Level::phase == PHASE_BATTLE_REPORT) G_scoreAtReport = 0;
}

void traceGameEnd(int score) {
    line("game-end %d", score);
    if (G_exitAfterGame) endHeadlessRun(0);
}

const GameObserver G_trace = {traceGameStart, traceFrameEnd, traceContinue, traceGameEnd};

}  // namespace

bool bossFellToDamage(int lastPhase) {
    return Level::phase == PHASE_BOSS_EXPLOSION && lastPhase != PHASE_BOSS_EXPLOSION &&
           Level::be->getTimeout() > 0;
}

void installGameTrace(bool trace, bool exitAfterGame) {
    G_tracing = trace;
    G_exitAfterGame = exitAfterGame;
    G_gameObserver = (trace || exitAfterGame) ? &G_trace : nullptr;
}
