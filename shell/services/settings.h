#pragma once
#include <cstdint>

// Key bindings (SDL scancodes) and the options the menu and the settings file share.
extern uint8_t G_fireKey;
extern uint8_t G_polarityKey;
extern uint8_t G_fragmentKey;
extern uint8_t G_pauseKey;
extern uint8_t G_downKey;
extern uint8_t G_leftKey;
extern uint8_t G_rightKey;
extern uint8_t G_upKey;

constexpr int DIFFICULTY_EASY = 0;
constexpr int DIFFICULTY_NORMAL = 1;
constexpr int DIFFICULTY_HARD = 2;

extern bool G_usingArrows;
extern int G_difficulty;
extern bool G_fireback;
extern bool G_hardMode;
extern bool G_displayBg;

// What a first run starts with, and the settings file's defaults.
constexpr uint8_t DEFAULT_FIRE_KEY = 12;      // I
constexpr uint8_t DEFAULT_POLARITY_KEY = 18;  // O
constexpr uint8_t DEFAULT_FRAGMENT_KEY = 19;  // P
constexpr uint8_t DEFAULT_PAUSE_KEY = 16;     // M
constexpr int DEFAULT_DIFFICULTY = DIFFICULTY_NORMAL;
constexpr bool DEFAULT_USING_ARROWS = false;
constexpr bool DEFAULT_DISPLAY_BG = true;

// W, A, S, D or the arrow keys, by G_usingArrows.
void setDirectionKeys();
// W, A, S, D or the arrow keys, by arrows.
void setDirectionKeysFor(bool arrows);
// G_fireback and G_hardMode, by G_difficulty: what the enemies of a game go by.
void setDifficultyFlags();
