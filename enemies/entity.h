#pragma once
#include "platform/types.h"

// The base of every moving object: a Fixed centre in its camera mode, and an active flag.
class Entity {
public:
    bool isBoss = false;
    bool isEnemy = false;
    bool active = false;
    int camRel = 0;
    Fixed x = 0;
    Fixed y = 0;

    virtual Fixed getx();
    virtual Fixed gety();

    void setx(Fixed v) { x = v; }
    void sety(Fixed v) { y = v; }
    void addx(Fixed d) { x += d; }
    void subx(Fixed d) { x -= d; }
    void addy(Fixed d) { y += d; }
    void suby(Fixed d) { y -= d; }
    bool isActive() const { return active; }
    // A pooled object starts each activation with no wait of its last one running.
    void activate() {
        active = true;
        waitBase = NO_WAIT;
    }
    void deactivate() { active = false; }
    int getCamRel() const { return camRel; }

    int angleToEntity(Entity* target);
    int angleToXY(Fixed tx, Fixed ty);
    int distance2ToEntity(Entity* target);
    int distance2ToXY(Fixed tx, Fixed ty);
    bool waitFrames(int n);

    // The frame this entity's running wait started on, or NO_WAIT.
    static constexpr int NO_WAIT = -1;
    int waitBase = NO_WAIT;
};
