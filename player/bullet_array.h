#pragma once
#include "player/bullet.h"

struct ActiveEnemies;

constexpr int BULLET_SLOTS = 1000;
constexpr int FRAGMENT_SLOTS = 12;
constexpr int HOMING_SLOTS = 100;
constexpr int LASER_SLOTS = 12;

// Bullets and homing bullets refused by a full array, over the whole run. A refused power
// fragment is not counted: ordinary play may release power while twelve still fly.
extern int G_bulletsRefused;
extern int G_homingsRefused;

// Every projectile in play. Bullets, fragments and homing bullets stay packed at the front of
// their arrays, oldest first; the lasers are a ring.
class BulletArray {
public:
    Bullet data[BULLET_SLOTS];
    PowerFragment fragments[FRAGMENT_SLOTS];
    Homing homings[HOMING_SLOTS];
    Laser lasers[LASER_SLOTS];
    int bulletCount = 0;
    int fragmentCount = 0;
    int homingCount = 0;
    int laserCounter = 0;

    void handle();
    void add(int x, int y, int angle, int speed, int imageId, bool polarity, bool hurtsPlayer,
             int camRel);
    void add_fragment(int x, int y, int angle, Player* player, bool polarity, bool aimedAtPlayer);
    void add_homing(int x, int y, int angle, Player* player, bool polarity);
    void fire_laser(Enemy* origin, bool polarity, int angleOffset);
    void deactivate(int i, bool withSound);
    void deactivate_fragment(int i);
    void deactivate_homing(int i);
    void stop_laser(Enemy* origin);
    void clear();

private:
    void handleBullets(ActiveEnemies& enemies);
    void handleFragments(ActiveEnemies& enemies);
    void handleHomings();
    void handleLasers();
};
