#pragma once
#include <cstdint>
#include <string>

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
