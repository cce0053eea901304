/*
 * Runs one pooled enemy from activation to death. On each frame of an active enemy, handle() lets
 * the behaviour callback move it, then works out its screen position, retires it if it has
 * strayed, queues its image and tests contact with the player. damage() ends a life by raising
 * killed and clearing active, and the pool must read that flag before it next calls handle(),
 * which clears it. Positions go through getx() and gety(), so a jointed enemy is drawn, hit and
 * aimed from where its joint puts it.
 */
#include "enemies/enemy.h"

#include <cstdarg>
#include <cstdlib>

#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/services/assets.h"
#include "shell/services/settings.h"

namespace {

constexpr int PROP_CAMERA = 1;   // props stay fixed in the level
constexpr int ENEMY_CAMERA = 2;  // enemies move with their wave
constexpr int OFFSCREEN_GRACE = 512;
constexpr int BIG_EXPLOSION_MIN_HP = 21;
constexpr int FIREBACK_MIN_SPEED = 768;
constexpr int FIREBACK_SPEED_RANGE = 512;
constexpr int FIREBACK_SPREAD = 16;

// Pixels times 128 is half a size in Fixed.
constexpr int HALF_PIXEL = FIXED_ONE / 2;

// Out when further than twice its size beyond the left or top edge, or its size beyond the
// right or bottom edge.
bool outOfBand(Fixed sx, Fixed sy, int w, int h) {
    const int px = toPixels(sx);
    const int py = toPixels(sy);
    // With w = 32, px = -64 is still in and -65 is out.
    return px < -2 * w || px > w + SCREEN_W - 1 || py < -2 * h || py > h + SCREEN_H - 1;
}

// The right edge of the box is outside it, the bottom edge inside.
bool touches(Fixed sx, Fixed sy, int w, int h, Fixed px, Fixed py) {
    return sx - w * HALF_PIXEL <= px && px < sx + w * HALF_PIXEL && sy - h * HALF_PIXEL <= py &&
           py <= sy + h * HALF_PIXEL;
}

// Replaces a waypoint array with the n variadic values; storage of the same length is kept.
template <typename T, typename Arg>
void setWaypoints(T*& values, int& count, int n, va_list args) {
    // The first call finds a null array and a count of 0, which free() accepts.
    if (n != count) {
        std::free(values);
        values = static_cast<T*>(std::malloc(n * sizeof(T)));
        count = n;
    }
    // Arg is the type after variadic promotion: a float arrives as a double and must be read as
    // one. An int literal passed to setAX or setAY would therefore be misread.
    for (int i = 0; i < n; ++i) values[i] = static_cast<T>(va_arg(args, Arg));
}

}  // namespace

// The joint lives as long as the slot and is reused; its contents count only while jointed is set.
Enemy::Enemy() : jointInfo(new Joint) {
    isEnemy = true;
}

Enemy::~Enemy() {
    std::free(ax);
    std::free(ay);
    std::free(at);
    delete jointInfo;
}

void Enemy::activate(Fixed x, Fixed y, int HP, int imageId, int callbackId, int waveIndex,
                     bool polarity, bool hasRotation, int firebackAmount, bool ghost,
                     int enemyType) {
    this->x = x;
    this->y = y;
    this->HP = HP;
    maxHP = HP;
    this->imageId = imageId;
    img = image_entries[imageId];
    callback = enemyCallbacks[callbackId];
    this->waveIndex = waveIndex;
    this->polarity = polarity;
    this->hasRotation = hasRotation;
    this->firebackAmount = firebackAmount;
    this->ghost = ghost;
    rotation = 0;
    // Behaviours take zero registers as their first call: the grenade plans its flight when
    // internal[0] is 0.
    for (int& r : internal) r = 0;
    prop = enemyType != ENEMY_ORDINARY;
    // A ghost takes no damage whatever its type.
    damageable = enemyType != ENEMY_SOLID_PROP && !ghost;
    camRel = prop ? PROP_CAMERA : ENEMY_CAMERA;
    killed = false;
    // Lets an enemy start outside the screen and fly in before the band check can retire it.
    offscreenGrace = OFFSCREEN_GRACE;
    hitFlash = false;
    jointed = false;
    Entity::activate();
}

void Enemy::handle() {
    // The pool has already recorded the kill and its place, so the flag and the joint can go now;
    // dropping the joint earlier would shift the recorded position.
    if (!active) {
        killed = false;
        jointed = false;
        return;
    }
    if (jointed && diesWithParent && !jointInfo->parent->isActive()) {
        // Going through damage() gives the child its sound and kill flag. The opposite polarity
        // means it fires back only in hard mode, with half its bullets.
        damage(!polarity, HP);
        return;
    }
    // Runs before the screen position is taken, so drawing and contact use this frame's move. Even
    // if the callback deactivates the enemy, the rest of this frame still runs.
    callback(this);
    const Fixed sx = fToScreenX(getx(), camRel);
    const Fixed sy = fToScreenY(gety(), camRel);
    const int w = imageWidth(img);
    const int h = imageHeight(img);
    if (offscreenGrace > 0) --offscreenGrace;
    // Props and ghosts are never out, so this check does not retire them.
    const bool out = !prop && !ghost && outOfBand(sx, sy, w, h);
    if (out && offscreenGrace == 0) deactivate();
    if (!out && visible) {
        const Rect pos = {toPixels(getx()), toPixels(gety()), 0, 0};
        if (hasRotation)
            DC->add(img, &pos, nullptr, rotation, hitFlash, camRel);
        else
            DC->add(img, &pos, hitFlash, camRel);
        hitFlash = false;
    }
    Player* player = Level::p;
    // The player's position is compared directly with screen coordinates, with no camera
    // conversion. Props hurt on contact too; ghosts do not.
    if (!ghost && player->isHurtable() && touches(sx, sy, w, h, player->getx(), player->gety()))
        player->hurt();
}

// Returns whether the hit counted, not whether it killed.
bool Enemy::damage(bool shotPolarity, int amount) {
    if (!damageable) return false;
    hitFlash = true;
    HP -= amount;
    // Opposite polarity costs double: 5 HP hit for 2 leaves 1, against 3 for the same polarity.
    if (shotPolarity != polarity) HP -= amount;
    if (HP > 0) return true;
    // Judged by maxHP, since HP is already zero or less here.
    playSound(maxHP >= BIG_EXPLOSION_MIN_HP ? SOUND_EXPLOSION_BIG : SOUND_EXPLOSION_SMALL);
    const bool samePolarity = shotPolarity == polarity;
    if (G_fireback && (samePolarity || G_hardMode)) {
        const int aim = angleToEntity(Level::p);
        // The half rounds down: 5 becomes 2, and 1 becomes none.
        const int count = samePolarity ? firebackAmount : firebackAmount / 2;
        for (int i = 0; i < count; ++i) {
            const int speed = FIREBACK_MIN_SPEED + std::rand() % FIREBACK_SPEED_RANGE;
            const int jitter = std::rand() % FIREBACK_SPREAD;
            // The jitter of 0 to 15 becomes -8 to +7 around the aim.
            Level::bArray->add(getx(), gety(), aim + jitter - FIREBACK_SPREAD / 2, speed,
                               IMAGE_ENEMY_BULLET_0_LIGHT, polarity, true, camRel);
        }
    }
    // The position and joint stay untouched, because the pool still needs them to place the
    // explosion.
    killed = true;
    deactivate();
    return true;
}

// The point is turned back into the enemy's unturned frame; every edge is outside.
bool Enemy::collide(int x, int y, int offsetX, int offsetY) {
    const Fixed sx = fToScreenX(getx(), camRel);
    const Fixed sy = fToScreenY(gety(), camRel);
    const int halfW = toFixed(imageWidth(img)) / 2;
    const int halfH = toFixed(imageHeight(img)) / 2;
    Rect turned;
    // The offset moves only the pivot; the box below stays centred on the enemy. Without
    // hasRotation the angle is ignored, even if a behaviour has set one.
    rotate(x, y, sx + offsetX, sy + offsetY, hasRotation ? -rotation : 0, &turned);
    return sx - halfW < turned.x && turned.x < sx + halfW && sy - halfH < turned.y &&
           turned.y < sy + halfH;
}

// From here on x and y are an offset from the joint. Call it after activate(), which clears
// jointed; the parent is borrowed, not owned.
void Enemy::joint(Entity* parent, int jointX, int jointY, int anchorX, int anchorY, int centreX,
                  int centreY, Image parentImage, Image childImage, bool diesWithParent) {
    jointed = true;
    jointInfo->activate(parent, jointX, jointY, anchorX, anchorY, centreX, centreY, parentImage,
                        childImage);
    this->diesWithParent = diesWithParent;
}

void Enemy::joint(Entity* parent, int jointX, int jointY, int parentCentreX, int parentCentreY,
                  int anchorX, int anchorY, int centreX, int centreY, Image parentImage,
                  Image childImage, bool diesWithParent) {
    jointed = true;
    jointInfo->activate(parent, jointX, jointY, parentCentreX, parentCentreY, anchorX, anchorY,
                        centreX, centreY, parentImage, childImage);
    this->diesWithParent = diesWithParent;
}

// Being virtual, this also feeds the angle and distance helpers of Entity.
Fixed Enemy::getx() {
    return jointed ? x + jointInfo->getx() : x;
}

Fixed Enemy::gety() {
    return jointed ? y + jointInfo->gety() : y;
}

void Enemy::setAX(int n, ...) {
    va_list args;
    va_start(args, n);
    setWaypoints<float, double>(ax, axCount, n, args);
    va_end(args);
}

void Enemy::setAY(int n, ...) {
    va_list args;
    va_start(args, n);
    setWaypoints<float, double>(ay, ayCount, n, args);
    va_end(args);
}

void Enemy::setAT(int n, ...) {
    va_list args;
    va_start(args, n);
    setWaypoints<int, int>(at, atCount, n, args);
    va_end(args);
}
