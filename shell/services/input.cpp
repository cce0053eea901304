#include "shell/services/input.h"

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

}  // namespace

int isKeyPressed(uint8_t scancode) {
    return G_keys[scancode] ? 1 : 0;
}

int getk() {
    int word = 0;
    for (const ActionKey& action : ACTION_KEYS)
        if (isKeyPressed(*action.key)) word |= action.bit;
    return word;
}
