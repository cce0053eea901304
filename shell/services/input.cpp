#include "shell/services/input.h"

#include "platform/controller.h"
#include "platform/screen.h"
#include "shell/services/settings.h"

namespace {

struct ActionKey {
    int bit;
    const uint8_t* key;
};

const uint8_t quitKey = KEY_ESCAPE;

const ActionKey ACTION_KEYS[] = {
    {ACTION_DOWN, &G_downKey},        {ACTION_LEFT, &G_leftKey},
    {ACTION_RIGHT, &G_rightKey},      {ACTION_UP, &G_upKey},
    {ACTION_FIRE, &G_fireKey},        {ACTION_SWITCH, &G_polarityKey},
    {ACTION_RELEASE, &G_fragmentKey}, {ACTION_QUIT, &quitKey},
    {ACTION_PAUSE, &G_pauseKey},
};

// In PadControl order: the d-pad steers like the direction keys, A B X Y are the four actions.
const uint8_t* const PAD_BINDINGS[PAD_BOUND_COUNT] = {
    &G_downKey, &G_leftKey,     &G_rightKey,    &G_upKey,
    &G_fireKey, &G_polarityKey, &G_fragmentKey, &G_pauseKey,
};

// Read at every keyboard refresh, so a controller follows a rebinding at once.
void boundPadKeys(uint8_t keys[PAD_BOUND_COUNT]) {
    for (int c = 0; c < PAD_BOUND_COUNT; ++c) keys[c] = *PAD_BINDINGS[c];
}

// Installed before main runs, so the game, the tools and the tests read a controller alike.
struct PadBindingsInstaller {
    PadBindingsInstaller() { setPadBindings(boundPadKeys); }
};
const PadBindingsInstaller padBindingsInstaller;

}  // namespace

bool isBoundKey(uint8_t scancode) {
    for (const uint8_t* key : PAD_BINDINGS)
        if (*key == scancode) return true;
    return false;
}

int isKeyPressed(uint8_t scancode) {
    return G_keys[scancode] ? 1 : 0;
}

int getk() {
    int word = 0;
    for (const ActionKey& action : ACTION_KEYS)
        if (isKeyPressed(*action.key)) word |= action.bit;
    return word;
}
