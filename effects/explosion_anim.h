#pragma once
#include "enemies/entity.h"

// The six-frame explosion where an enemy died; x and y hold its top-left in screen pixels.
class ExplosionAnim : public Entity {
public:
    int timer = 0;
    bool polarity = false;

    void activate(int x, int y, bool polarity);
    void handle();
};
