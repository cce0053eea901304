#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Key scripts that play one whole game with the default bindings and no settings file: the
// script picks the difficulty in the main menu and chooses Play, then flies, fires, switches
// polarity, releases power, pauses now and then and answers every continue prompt with Enter,
// all in a pseudo-random rhythm drawn from the seed. The same difficulty, seed and length give
// the same script on every machine.

constexpr int DIFFICULTY_COUNT = 3;

// "easy", "normal", "hard", by G_difficulty's values.
extern const char* const difficultyNames[DIFFICULTY_COUNT];

// Index of the difficulty named, or -1.
int difficultyFromName(const char* name);

// Keys keep coming until lengthMs of virtual time, which must outlast the game.
constexpr uint32_t GAME_SCRIPT_LENGTH_MS = 1500000;

std::string gameKeyScript(int difficulty, uint32_t seed, uint32_t lengthMs = GAME_SCRIPT_LENGTH_MS);

// One key going down or up, by its SDL scancode name, at ms of virtual time.
struct ScriptKey {
    uint32_t ms;
    bool down;
    const char* key;
};

// The keys that answer the title and the main menu and start a game on that difficulty; returns
// the time the game's first frame is safely under way.
uint32_t menuKeys(int difficulty, std::vector<ScriptKey>* keys);

// The text of a key script, headed by the difficulty and the seed it was made from.
std::string formatKeyScript(int difficulty, uint32_t seed, const std::vector<ScriptKey>& keys);
