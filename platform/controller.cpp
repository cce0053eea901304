/*
 * Adds the controllers to the keyboard: each held control marks its key as down in a copy, so the
 * caller's array stays untouched. The copy is one static buffer, overwritten by the next call that
 * has pads; with none, the keyboard pointer is returned as it came.
 */
#include "platform/controller.h"

#include <cstring>

#include "platform/screen.h"

namespace {

PadBindings padBindings = nullptr;
uint8_t composed[KEY_COUNT];

uint16_t bit(int control) {
    return static_cast<uint16_t>(1u << control);
}

// The d-pad directions and buttons held, with the stick's directions folded into the d-pad's.
uint16_t heldControls(const PadState& pad) {
    uint16_t held = pad.held;
    if (pad.stickX <= -STICK_THRESHOLD) held |= bit(PAD_LEFT);
    if (pad.stickX >= STICK_THRESHOLD) held |= bit(PAD_RIGHT);
    if (pad.stickY <= -STICK_THRESHOLD) held |= bit(PAD_UP);
    if (pad.stickY >= STICK_THRESHOLD) held |= bit(PAD_DOWN);
    return held;
}

void controlKeys(uint8_t keys[PAD_CONTROL_COUNT]) {
    // Cleared first, so that without installed bindings the eight bound controls stay at 0.
    memset(keys, 0, PAD_CONTROL_COUNT);
    if (padBindings) padBindings(keys);
    keys[PAD_START] = KEY_ENTER;
    keys[PAD_BACK] = KEY_ESCAPE;
}

}  // namespace

void setPadBindings(PadBindings bindings) {
    padBindings = bindings;
}

const uint8_t* keyboardWithPads(const uint8_t* keyboard, const PadState* pads, int padCount) {
    if (!padCount) return keyboard;
    memcpy(composed, keyboard, sizeof composed);
    uint8_t keys[PAD_CONTROL_COUNT];
    controlKeys(keys);
    // Keys are only ever set here, so pads holding the same control simply agree.
    for (int p = 0; p < padCount; ++p) {
        const uint16_t held = heldControls(pads[p]);
        // Scancode 0 is no key: an unbound control holds nothing.
        for (int c = 0; c < PAD_CONTROL_COUNT; ++c)
            if ((held & bit(c)) && keys[c]) composed[keys[c]] = 1;
    }
    return composed;
}
