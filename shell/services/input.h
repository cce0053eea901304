#pragma once
#include <cstdint>

// One bit per action in the word the game reads once per frame.
enum ActionBit {
    ACTION_DOWN = 0x001,
    ACTION_LEFT = 0x002,
    ACTION_RIGHT = 0x004,
    ACTION_UP = 0x008,
    ACTION_FIRE = 0x010,
    ACTION_SWITCH = 0x020,
    ACTION_RELEASE = 0x040,
    ACTION_QUIT = 0x080,
    ACTION_PAUSE = 0x100,
};

int isKeyPressed(uint8_t scancode);
// Whether one of the eight bindings is that key.
bool isBoundKey(uint8_t scancode);
int getk();
