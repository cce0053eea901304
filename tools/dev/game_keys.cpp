#include "tools/dev/game_keys.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tools/dev/rng.h"

const char* const difficultyNames[DIFFICULTY_COUNT] = {"easy", "normal", "hard"};

namespace {

constexpr int DEFAULT_DIFFICULTY = 1;  // what the menu shows without a settings file

// The menu reads the keyboard every 4 ms pass, so short taps are enough there.
constexpr uint32_t TITLE_ENTER_DOWN = 100;
constexpr uint32_t TITLE_ENTER_UP = 400;
constexpr uint32_t MENU_START = 800;
constexpr uint32_t MENU_TAP_HOLD = 20;
constexpr uint32_t MENU_TAP_GAP = 60;
// Play shows one second of black screen before the first frame.
constexpr uint32_t PLAY_DELAY = 1300;

// A game frame samples the keys once every 17 ms or so, the pause screen once every 100 ms:
// every hold is long enough to be seen by either.
constexpr uint32_t TAP_HOLD = 60;
// The continue prompt reads nothing but Enter, so it waits at most until the next Enter.
constexpr uint32_t CONTINUE_GAP_MIN = 500;
constexpr uint32_t CONTINUE_GAP_MAX = 900;
// A pause press held longer than that wait always reaches a game frame or the pause screen:
// one press lost inside a prompt would turn every later pause pair inside out, the game
// then standing paused between pairs.
constexpr uint32_t PAUSE_TAP_HOLD = CONTINUE_GAP_MAX + 2 * TAP_HOLD;

class Script {
public:
    std::vector<ScriptKey> events;
    void hold(const char* key, uint32_t from, uint32_t length) {
        events.push_back({from, true, key});
        events.push_back({from + length, false, key});
    }
};

// A key pressed again and again: held for a while, then left for a while.
struct Rhythm {
    const char* key;
    uint32_t holdMin, holdMax;
    uint32_t gapMin, gapMax;
};

const Rhythm RHYTHMS[] = {
    {"I", 2000, 8000, 100, 500},                                         // fire, with short breaks
    {"O", TAP_HOLD, TAP_HOLD, 300, 3000},                                // switch polarity
    {"P", TAP_HOLD, TAP_HOLD, 2000, 10000},                              // release power
    {"Return", TAP_HOLD, TAP_HOLD, CONTINUE_GAP_MIN, CONTINUE_GAP_MAX},  // the continue prompt
};

// Flying: one stretch at a time, still or in one of the eight directions.
const char* const MOVES[][2] = {
    {nullptr, nullptr}, {"W", nullptr}, {"A", nullptr}, {"S", nullptr}, {"D", nullptr},
    {"W", "A"},         {"W", "D"},     {"S", "A"},     {"S", "D"},
};
constexpr uint32_t MOVE_MIN = 100;
constexpr uint32_t MOVE_MAX = 900;

// A pause now and then, left again after a moment.
constexpr uint32_t PAUSE_GAP_MIN = 20000;
constexpr uint32_t PAUSE_GAP_MAX = 60000;
constexpr uint32_t PAUSED_MIN = 300;
constexpr uint32_t PAUSED_MAX = 2000;

// Each part of the play draws from its own stream, so retuning one leaves the others as they
// were.
enum Stream { STREAM_MOVES = 100, STREAM_PAUSES = 101 };

Rng streamRng(uint32_t seed, int stream) {
    return Rng(uint64_t(seed) << 8 | uint64_t(stream));
}

uint32_t chooseDifficultyAndPlay(Script& script, int difficulty) {
    script.hold("Return", TITLE_ENTER_DOWN, TITLE_ENTER_UP - TITLE_ENTER_DOWN);
    uint32_t t = MENU_START;
    auto tap = [&](const char* key) {
        script.hold(key, t, MENU_TAP_HOLD);
        t += MENU_TAP_GAP;
    };
    tap("S");
    const int presses = (difficulty - DEFAULT_DIFFICULTY + DIFFICULTY_COUNT) % DIFFICULTY_COUNT;
    for (int i = 0; i < presses; ++i) tap("Return");
    tap("W");
    tap("Return");
    return t + PLAY_DELAY;
}

void addRhythm(Script& script, const Rhythm& rhythm, Rng rng, uint32_t from, uint32_t until) {
    for (uint32_t t = from + rng.between(rhythm.gapMin, rhythm.gapMax); t < until;) {
        const uint32_t length = rng.between(rhythm.holdMin, rhythm.holdMax);
        script.hold(rhythm.key, t, length);
        t += length + rng.between(rhythm.gapMin, rhythm.gapMax);
    }
}

void addMoves(Script& script, Rng rng, uint32_t from, uint32_t until) {
    constexpr uint32_t moveCount = sizeof MOVES / sizeof MOVES[0];
    for (uint32_t t = from; t < until;) {
        const auto& move = MOVES[rng.between(0, moveCount - 1)];
        const uint32_t length = rng.between(MOVE_MIN, MOVE_MAX);
        for (const char* key : move)
            if (key) script.hold(key, t, length);
        t += length + 1;  // each key is up before any is pressed again
    }
}

void addPauses(Script& script, Rng rng, uint32_t from, uint32_t until) {
    for (uint32_t t = from + rng.between(PAUSE_GAP_MIN, PAUSE_GAP_MAX); t < until;) {
        script.hold("M", t, PAUSE_TAP_HOLD);
        t += PAUSE_TAP_HOLD + rng.between(PAUSED_MIN, PAUSED_MAX);
        script.hold("M", t, PAUSE_TAP_HOLD);
        t += PAUSE_TAP_HOLD + rng.between(PAUSE_GAP_MIN, PAUSE_GAP_MAX);
    }
}

}  // namespace

uint32_t menuKeys(int difficulty, std::vector<ScriptKey>* keys) {
    Script script;
    const uint32_t start = chooseDifficultyAndPlay(script, difficulty);
    *keys = script.events;
    return start;
}

std::string formatKeyScript(int difficulty, uint32_t seed, const std::vector<ScriptKey>& keys) {
    std::string text =
        "# " + std::string(difficultyNames[difficulty]) + ", seed " + std::to_string(seed) + "\n";
    for (const ScriptKey& e : keys)
        text += std::to_string(e.ms) + (e.down ? " down " : " up ") + e.key + "\n";
    return text;
}

int difficultyFromName(const char* name) {
    for (int i = 0; i < DIFFICULTY_COUNT; ++i)
        if (!strcmp(name, difficultyNames[i])) return i;
    return -1;
}

std::string gameKeyScript(int difficulty, uint32_t seed, uint32_t lengthMs) {
    Script script;
    const uint32_t start = chooseDifficultyAndPlay(script, difficulty);
    int stream = 0;
    for (const Rhythm& rhythm : RHYTHMS)
        addRhythm(script, rhythm, streamRng(seed, stream++), start, lengthMs);
    addMoves(script, streamRng(seed, STREAM_MOVES), start, lengthMs);
    addPauses(script, streamRng(seed, STREAM_PAUSES), start, lengthMs);
    std::stable_sort(script.events.begin(), script.events.end(),
                     [](const ScriptKey& a, const ScriptKey& b) { return a.ms < b.ms; });
    return formatKeyScript(difficulty, seed, script.events);
}
