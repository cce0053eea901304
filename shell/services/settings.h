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

// The eight bindings of a first run: I, O, P, M and W, A, S, D.
void setDefaultBindings();
// W, A, S, D or the arrow keys, by G_usingArrows.
void setDirectionKeys();
