#pragma once
#include <cstdint>

// A game controller as the game reads it: it holds down the keys its controls stand for, so
// the action word and the menus see it as keyboard. The eight bound controls come first.
enum PadControl {
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_UP,
    PAD_A,  // fire
    PAD_B,  // switch polarity
    PAD_X,  // release power
    PAD_Y,  // pause
    PAD_BOUND_COUNT,
    PAD_START = PAD_BOUND_COUNT,  // Enter
    PAD_BACK,                     // Escape
    PAD_CONTROL_COUNT,
};

// Half a tilt of the left stick counts as that direction of the d-pad, so a resting stick that
// drifts a little moves nothing.
constexpr int16_t STICK_THRESHOLD = 16384;

struct PadState {
    uint16_t held = 0;   // bit (1 << PadControl) while the button or d-pad direction is down
    int16_t stickX = 0;  // the left stick, negative to the left
    int16_t stickY = 0;  // negative upwards
};

// Fills the keys (scancodes) the eight bound controls stand for, in PadControl order.
typedef void (*PadBindings)(uint8_t keys[PAD_BOUND_COUNT]);
// Whoever owns the key bindings installs this; until then only Start and Back mean anything.
void setPadBindings(PadBindings bindings);

// The keyboard (KEY_COUNT bytes) with the keys of every pad's held controls added: a view
// that stays valid until the next call.
const uint8_t* keyboardWithPads(const uint8_t* keyboard, const PadState* pads, int padCount);
