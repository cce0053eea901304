/*
 * Holds the key bindings and options as plain globals, each starting at its default.
 * setDirectionKeys rewrites the four directions from G_usingArrows, so a change of that flag does
 * not reach the keys until it is called.
 */
#include "shell/services/settings.h"

namespace {

// SDL scancodes count the letters from A = 4, so I, the ninth letter, is 12.
constexpr uint8_t KEY_I = 12;
constexpr uint8_t KEY_O = 18;
constexpr uint8_t KEY_P = 19;
constexpr uint8_t KEY_M = 16;

struct DirectionKeys {
    uint8_t down, left, right, up;
};
constexpr DirectionKeys LETTER_KEYS = {22, 4, 7, 26};  // S, A, D, W
constexpr DirectionKeys ARROW_KEYS = {81, 80, 79, 82};

}  // namespace

uint8_t G_fireKey = KEY_I;
uint8_t G_polarityKey = KEY_O;
uint8_t G_fragmentKey = KEY_P;
uint8_t G_pauseKey = KEY_M;
uint8_t G_downKey = LETTER_KEYS.down;
uint8_t G_leftKey = LETTER_KEYS.left;
uint8_t G_rightKey = LETTER_KEYS.right;
uint8_t G_upKey = LETTER_KEYS.up;

bool G_usingArrows = false;
int G_difficulty = DIFFICULTY_NORMAL;
bool G_fireback = true;
bool G_hardMode = false;
bool G_displayBg = true;

// Resets the keys alone: G_usingArrows keeps its value even though the directions go back to
// letters.
void setDefaultBindings() {
    G_fireKey = KEY_I;
    G_polarityKey = KEY_O;
    G_fragmentKey = KEY_P;
    G_pauseKey = KEY_M;
    G_downKey = LETTER_KEYS.down;
    G_leftKey = LETTER_KEYS.left;
    G_rightKey = LETTER_KEYS.right;
    G_upKey = LETTER_KEYS.up;
}

void setDirectionKeys() {
    const DirectionKeys& keys = G_usingArrows ? ARROW_KEYS : LETTER_KEYS;
    G_downKey = keys.down;
    G_leftKey = keys.left;
    G_rightKey = keys.right;
    G_upKey = keys.up;
}
