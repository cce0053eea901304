/*
 * Plays one whole game by feeding the pilot's answers back as keys. At the end of each frame the
 * observer asks the pilot for an action word and adds the keys that changed to the script the
 * headless backend is already playing; when the game ends, the collected script is printed. All
 * callbacks share G_play, so it must be filled before SDL_main starts. The observer in place after
 * startLiveRun is kept and called first in each callback, so its lines still come out.
 */
#include "tools/dev/dev_autoplay.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "level/level.h"
#include "platform/headless.h"
#include "platform/key_names.h"
#include "shell/game_observer.h"
#include "shell/services/game_state.h"
#include "shell/services/input.h"
#include "shell/startup.h"
#include "tools/dev/autopilot.h"
#include "tools/dev/game_keys.h"
#include "tools/dev/game_trace.h"
#include "tools/dev/headless_run.h"

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_TIMED_OUT = 2;
constexpr int BOSSES = 2;

const char* const USAGE =
    "usage: velmora-dev autoplay easy|normal|hard SEED [--shot FRAME=FILE.png]... "
    "[--hash-every N] [--hash-at FRAME]... [--max-ms MS] [--trace] [--pool-report]";

// The keys of the actions the pilot uses, with the default bindings.
struct ActionKey {
    int bit;
    const char* key;
};
const ActionKey ACTION_KEYS[] = {
    {ACTION_DOWN, "S"}, {ACTION_LEFT, "A"},   {ACTION_RIGHT, "D"},   {ACTION_UP, "W"},
    {ACTION_FIRE, "I"}, {ACTION_SWITCH, "O"}, {ACTION_RELEASE, "P"},
};
const char* const CONTINUE_KEY = "Return";

struct Autoplay {
    int difficulty = 0;
    uint32_t seed = 0;
    std::vector<ScriptKey> keys;   // the script so far
    // Grows in step with keys: sendKey adds one entry to each, with the same time.
    std::vector<KeyEvent> events;  // the same, as the backend plays it
    // Null when no other observer was installed.
    const GameObserver* trace = nullptr;
    Autopilot pilot;
    // The word whose keys are down now; only differences from it are sent.
    int held = 0;
    bool continueHeld = false;
    int scriptOut = -1;  // standard output, kept for the script
    int lastPhase = 0;
    int destroyed = 0;
    int continues = 0;
    int longestChain = 0;
};
Autoplay G_play;

// The next pump sees a key set now, and no pump before it does, in this run and in a replay.
void sendKey(const char* key, bool down) {
    // Times never run backwards: if the last key is at 1060 ms and the clock shows 900, the new
    // key also gets 1060, not 901.
    const uint32_t ms =
        std::max(headlessNow() + 1, G_play.keys.empty() ? 0 : G_play.keys.back().ms);
    G_play.keys.push_back({ms, down, key});
    G_play.events.push_back({ms, uint16_t(scancodeFromName(key)), down});
    // The whole list is passed each time, since push_back may have moved its storage.
    headlessExtendScript(G_play.events.data(), int(G_play.events.size()));
}

void holdActions(int word) {
    for (const ActionKey& k : ACTION_KEYS)
        if ((word ^ G_play.held) & k.bit) sendKey(k.key, word & k.bit);
    G_play.held = word;
}

void gameStarted() {
    if (G_play.trace) G_play.trace->gameStarted();
    G_play.pilot.reset(G_play.seed);
    G_play.lastPhase = Level::phase;
}

void countBosses() {
    // Must run before lastPhase is updated: the fall shows only in the first frame of the
    // explosion phase.
    if (bossFellToDamage(G_play.lastPhase)) ++G_play.destroyed;
    G_play.lastPhase = Level::phase;
    G_play.longestChain = std::max(G_play.longestChain, G_chainStatus);
}

void frameEnded() {
    if (G_play.trace) G_play.trace->frameEnded();
    // The Enter pressed at a continue prompt stays down until the next frame ends.
    if (G_play.continueHeld) sendKey(CONTINUE_KEY, false);
    G_play.continueHeld = false;
    countBosses();
    holdActions(G_play.pilot.decide());
}

void continueShown() {
    if (G_play.trace) G_play.trace->continueShown();
    ++G_play.continues;
    sendKey(CONTINUE_KEY, true);
    G_play.continueHeld = true;
}

void gameEnded(int score) {
    if (G_play.trace) G_play.trace->gameEnded(score);
    // Empties the game's buffered lines to where they were sent aside; after dup2 they would land
    // in the script.
    fflush(stdout);
    dup2(G_play.scriptOut, STDOUT_FILENO);
    fputs(formatKeyScript(G_play.difficulty, G_play.seed, G_play.keys).c_str(), stdout);
    fflush(stdout);
    fprintf(stderr,
            "autoplay: bosses destroyed %d of %d, continues %d, score %d, longest chain %d\n",
            G_play.destroyed, BOSSES, G_play.continues, score, G_play.longestChain);
    exit(0);
}

const GameObserver G_autoplay = {gameStarted, frameEnded, continueShown, gameEnded};

void onDeadline(uint32_t now) {
    fprintf(stderr, "autoplay stopped at %u ms\n", now);
    // The script is printed only in gameEnded, so a run stopped here prints none.
    exit(EXIT_TIMED_OUT);
}

// Standard output is the script's: the game's own lines go to standard error, or nowhere.
void setOutputAside(bool show) {
    fflush(stdout);
    G_play.scriptOut = dup(STDOUT_FILENO);
    // Standard error is duplicated so that closing aside below leaves the real one open.
    const int aside = show ? dup(STDERR_FILENO) : open("/dev/null", O_WRONLY);
    dup2(aside, STDOUT_FILENO);
    close(aside);
}

}  // namespace

int autoplayCommand(int argc, char** argv) {
    const int difficulty = argc >= 2 ? difficultyFromName(argv[0]) : -1;
    uint32_t seed = 0;
    // A missing seed makes difficulty -1, so argv[1] is not read then.
    if (difficulty < 0 || !parseArgumentNumber(argv[1], &seed)) {
        printf("%s\n", USAGE);
        return EXIT_USAGE;
    }
    if (!startLiveRun(argc - 2, argv + 2, USAGE, onDeadline)) return EXIT_USAGE;
    G_play = Autoplay();
    G_play.difficulty = difficulty;
    G_play.seed = seed;
    menuKeys(difficulty, &G_play.keys);
    for (const ScriptKey& k : G_play.keys)
        G_play.events.push_back({k.ms, uint16_t(scancodeFromName(k.key)), k.down});
    headlessSetScript(G_play.events.data(), int(G_play.events.size()));
    // Taken after startLiveRun and before the replacement, or the autoplay observer would forward
    // to itself.
    G_play.trace = G_gameObserver;
    G_gameObserver = &G_autoplay;
    setOutputAside(argc > 2);
    char name[] = "velmora";
    char* args[] = {name, nullptr};
    SDL_main(1, args);
    // A finished game exits in gameEnded, so coming back here means that it was never reached.
    fprintf(stderr, "autoplay: the program ended before its game did\n");
    return 1;
}
