/*
 * Holds the key bindings and game options as globals; after a change to G_usingArrows or
 * G_difficulty, the matching setter must run to bring the direction keys or difficulty flags in
 * line.
 */
#include "shell/services/settings.h"

namespace {

struct DirectionKeys {
    uint8_t down, left, right, up;
};
constexpr DirectionKeys LETTER_KEYS = {22, 4, 7, 26};  // S, A, D, W
// In field order: 81 is down, 80 left, 79 right, 82 up.
constexpr DirectionKeys ARROW_KEYS = {81, 80, 79, 82};

}  // namespace

uint8_t G_fireKey = DEFAULT_FIRE_KEY;
uint8_t G_polarityKey = DEFAULT_POLARITY_KEY;
uint8_t G_fragmentKey = DEFAULT_FRAGMENT_KEY;
uint8_t G_pauseKey = DEFAULT_PAUSE_KEY;
uint8_t G_downKey = LETTER_KEYS.down;
uint8_t G_leftKey = LETTER_KEYS.left;
uint8_t G_rightKey = LETTER_KEYS.right;
uint8_t G_upKey = LETTER_KEYS.up;

bool G_usingArrows = DEFAULT_USING_ARROWS;
int G_difficulty = DEFAULT_DIFFICULTY;
bool G_fireback = true;
bool G_hardMode = false;
bool G_displayBg = DEFAULT_DISPLAY_BG;

void setDirectionKeys() {
    setDirectionKeysFor(G_usingArrows);
}

void setDirectionKeysFor(bool arrows) {
    const DirectionKeys& keys = arrows ? ARROW_KEYS : LETTER_KEYS;
    G_downKey = keys.down;
    G_leftKey = keys.left;
    G_rightKey = keys.right;
    G_upKey = keys.up;
}

void setDifficultyFlags() {
    // Easy sets neither flag, Hard sets both, and a level between them sets only G_fireback.
    G_fireback = G_difficulty > DIFFICULTY_EASY;
    G_hardMode = G_difficulty == DIFFICULTY_HARD;
}
