#pragma once
#include "enemies/entity.h"
#include "platform/fixed.h"
#include "platform/types.h"

class Enemy;
class BossEnemy;
class Player;

// A plain projectile: moves by (dx, dy) every frame in its camera mode.
class Bullet : public Entity {
public:
    Fixed dx = 0;
    Fixed dy = 0;
    Image img = nullptr;
    bool polarity = false;
    bool hurtPlayer = false;

    // The position on the screen, whatever the camera mode: every collision test uses it.
    Fixed getx() override;
    Fixed gety() override;

    void activate(int x, int y, int angle, int speed, int imageId, bool polarity, bool hurtsPlayer,
                  int camRel);
    bool handle();  // true once the bullet has left the screen
    void draw();
    bool getPolarity() const { return polarity; }
    bool hurtsPlayer() const { return hurtPlayer; }
};

constexpr int TRAIL_POINTS = 7;
constexpr int HOMING_HISTORY = 15;

// A piece of the released power gauge; screen coordinates, moved by its own speed and angle.
class PowerFragment : public Bullet {
public:
    Fixed speed = 0;
    int angle = 0;
    Enemy* target = nullptr;
    Player* player = nullptr;
    BossEnemy* boss = nullptr;
    Fixed previousX[TRAIL_POINTS] = {};
    Fixed previousY[TRAIL_POINTS] = {};
    bool hasTurned = false;
    int frameCounter = 0;

    void activate(int x, int y, int angle, Player* player, bool polarity, bool aimedAtPlayer);
    bool handle();  // true once the fragment has left the playfield
    void draw();

private:
    void turn();
    void home();
    int aim();
};

constexpr Fixed HOMING_SPEED = 384;
constexpr Fixed HOMING_HALF_BOX = 8 * FIXED_ONE;  // about its centre, where it hurts the ship

// The first boss's slow bullet that turns towards the ship; always hostile.
class Homing : public Bullet {
public:
    Player* player = nullptr;
    Fixed previousX[HOMING_HISTORY] = {};
    Fixed previousY[HOMING_HISTORY] = {};
    int angle = 0;
    int steeringFrames = 0;

    Homing() { hurtPlayer = true; }
    void activate(int x, int y, int angle, Player* player, bool polarity);
    bool handle();  // true once the bullet has left the playfield
    void draw();
};

constexpr int LASER_SIDE_WIDTH = 25;  // pixels across the beam's start

// An enemy's beam; x and y hold its start point in whole screen pixels.
class Laser : public Bullet {
public:
    int angle = 0;
    Enemy* origin = nullptr;
    int amplitude = 0;
    int angleOffset = 0;

    Laser() { hurtPlayer = true; }
    void activate(Enemy* origin, bool polarity, int angleOffset);
    void handle();
    void draw();
    // The start point and the extent from it to the tip, in pixels, until the next call.
    Rect* getVector();
    // The ends of the segment across the beam's start.
    void getSides(Rect* a, Rect* b);
    int getAmplitude() const { return amplitude; }
    void setAmplitude(int length) { amplitude = length; }

private:
    void followOrigin();
    void drawCrossSection(int px, int py, int nx, int ny, int phase);
};
