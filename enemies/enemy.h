#pragma once
#include "enemies/entity.h"
#include "enemies/joint.h"

// One opponent of the scrolling stages; its position is relative to its joint while jointed.
class Enemy : public Entity {
public:
    int rotation = 0;
    Joint* jointInfo;
    bool jointed = false;
    bool hasRotation = false;

    Enemy();
    ~Enemy();
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    Fixed getx() override;
    Fixed gety() override;
};
