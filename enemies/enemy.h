#pragma once
#include "enemies/entity.h"
#include "enemies/joint.h"
#include "enemies/patterns.h"
#include "platform/types.h"

constexpr int ENEMY_REGISTERS = 6;

// What an activation makes of an enemy.
enum EnemyType {
    ENEMY_ORDINARY = 0,
    ENEMY_SOLID_PROP = 1,  // scenery that cannot be damaged
    ENEMY_DESTRUCTIBLE_PROP = 2,
};

// One opponent of the scrolling stages; its position is relative to its joint while jointed.
class Enemy : public Entity {
public:
    bool visible = true;
    Image img = nullptr;
    bool killed = false;  // died since the pool last looked at it
    int rotation = 0;
    bool polarity = false;
    int waveIndex = 0;
    int internal[ENEMY_REGISTERS] = {};  // the behaviour's own registers
    float* ax = nullptr;                 // path waypoints, owned
    float* ay = nullptr;
    int* at = nullptr;
    bool damageable = false;
    int HP = 0;
    int maxHP = 0;
    Joint* jointInfo;
    bool jointed = false;
    int imageId = 0;
    bool ghost = false;
    bool prop = false;
    bool hasRotation = false;
    EnemyCallback callback = nullptr;
    bool diesWithParent = false;
    int firebackAmount = 0;
    int offscreenGrace = 0;  // frames left during which leaving the screen is allowed
    bool hitFlash = false;   // hit since last drawn
    // Lengths of the waypoint arrays, so that a path set again every frame keeps its storage.
    int axCount = 0;
    int ayCount = 0;
    int atCount = 0;

    Enemy();
    ~Enemy();
    Enemy(const Enemy&) = delete;
    Enemy& operator=(const Enemy&) = delete;

    void activate(Fixed x, Fixed y, int HP, int imageId, int callbackId, int waveIndex,
                  bool polarity, bool hasRotation, int firebackAmount, bool ghost, int enemyType);
    void handle();
    bool damage(bool shotPolarity, int amount);
    bool collide(int x, int y, int offsetX, int offsetY);
    void joint(Entity* parent, int jointX, int jointY, int anchorX, int anchorY, int centreX,
               int centreY, Image parentImage, Image childImage, bool diesWithParent);
    void joint(Entity* parent, int jointX, int jointY, int parentCentreX, int parentCentreY,
               int anchorX, int anchorY, int centreX, int centreY, Image parentImage,
               Image childImage, bool diesWithParent);

    Fixed getx() override;
    Fixed gety() override;
    Fixed rawx() const { return x; }
    Fixed rawy() const { return y; }
    int getRotation() const { return rotation; }
    void setRotation(int angle) { rotation = angle; }
    bool getPolarity() const { return polarity; }
    int getWaveIndex() const { return waveIndex; }
    bool isGhost() const { return ghost; }
    bool isDamageable() const { return damageable; }
    bool isProp() const { return prop; }

    // Waypoints: n values follow, floats promoted to double for ax and ay, ints for at.
    void setAX(int n, ...);
    void setAY(int n, ...);
    void setAT(int n, ...);

    void beAbox();
    void beAprop();
};
