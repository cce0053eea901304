#pragma once
#include "enemies/entity.h"

// The chain bonus shown for 16 frames where the chain was completed; x and y in screen pixels.
class ChainNotif : public Entity {
public:
    int baseX = 0;
    int value = 0;
    bool isMaxChain = false;
    int timer = 0;

    void activate(int x, int y, int value);
    void handle();
};
