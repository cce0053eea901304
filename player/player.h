#pragma once
#include "enemies/entity.h"
#include "platform/fixed.h"
#include "platform/types.h"

constexpr int PLAYER_IMAGES = 6;
constexpr int PLAYER_LIVES = 4;
constexpr int PLAYER_SHIP_IMAGE = 0;  // of the six: the plain ship, whose size is the ship's
constexpr Fixed PLAYER_STEP = 2 * FIXED_ONE;  // each way a frame
constexpr Fixed PLAYER_SHOT_SPEED = 6 * FIXED_ONE;
constexpr int PLAYER_POWER_PER_FRAGMENT = 10;
// A switch's animation starts at the first step; the polarity flips on reaching the second.
constexpr int PLAYER_SWITCH_START = 2;
constexpr int PLAYER_SWITCH_DONE_FIRST = 12;

// The ship the user flies, in screen coordinates; x and y are the centre of its sprite.
class Player final : public Entity {
public:
    // Image k is frame k / 2 of the switch animation in polarity k % 2.
    Image images[PLAYER_IMAGES];
    int deathCounter;  // alive: invincible frames left; dead: the step of the respawn
    int switchCounter;
    int fireCooldown;
    bool polarity;
    bool fireDouble;
    bool switchHeld;
    int lives;

    Player();
    void handle(int actionBits);
    void reset();
    void hurt();
    bool isHurtable() const { return active && deathCounter == 0; }
    bool getPolarity() const { return polarity; }
    void switchPolarity();
    int getLives() const { return lives; }
    void setLives(int n) { lives = n; }

private:
    void handleAlive(int actionBits);
    void handleDead();
    void advanceSwitch();
    void move(int actionBits);
    void keepInPlayfield();
    void readSwitch(int actionBits);
    void releasePower(int actionBits);
    void fire(int actionBits);
    void shootSingle();
    void shootDouble();
    void shot(Fixed muzzleX);
    void muzzleParticle(Fixed muzzleX);
};
