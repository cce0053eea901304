#include <cmath>
#include <cstdlib>

#include "bosses/boss_enemy.h"
#include "effects/particles.h"
#include "enemies/enemies_array.h"
#include "enemies/enemy.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "player/active_enemies.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/services/game_state.h"

namespace {

constexpr int SHOT_DAMAGE = 1;
constexpr int FRAGMENT_DAMAGE = 10;
constexpr int SAME_POLARITY_SCORE = 20;
constexpr int OTHER_POLARITY_SCORE = 40;
constexpr Fixed FRAGMENT_HALF_BOX = 4 * FIXED_ONE;
constexpr int LASER_SPARK_KINDS = 4;
constexpr int LASER_SPARK_ANGLE = 96;  // thrown back beside the ship
constexpr int LASER_SPARK_SPREAD = 64;
constexpr Fixed LASER_SPARK_SPEED = 256;
constexpr int LASER_SPARK_LIFE = 32;

// How a hostile projectile of the ship's polarity is absorbed.
struct Absorption {
    int range;  // pixels between the centres, excluded
    int score;
    int power;
};

constexpr Absorption BULLET_ABSORPTION = {19, 100, 1};
constexpr int HOMING_ABSORB_SCORE = 500;
constexpr int HOMING_ABSORB_POWER = 5;
constexpr Absorption LASER_ABSORPTION = {0, 100, 1};  // met on the beam, not by range

void gainPower(int units) {
    if (G_power < POWER_CEILING) G_power = min(G_power + units, POWER_CEILING);
}

void absorb(const Absorption& rule) {
    G_score += rule.score;
    gainPower(rule.power);
}

// The ship's hit box is its centre point.
bool inBox(Fixed px, Fixed py, Fixed cx, Fixed cy, Fixed halfW, Fixed halfH) {
    return cx - halfW <= px && px < cx + halfW && cy - halfH <= py && py < cy + halfH;
}

// Hurts the ship with a projectile of the other polarity inside the box, absorbs one of its own
// polarity within range; true when the projectile is used up.
bool meetShip(Bullet& b, Fixed halfW, Fixed halfH, const Absorption& rule) {
    Player* ship = Level::p;
    const Fixed px = ship->getx();
    const Fixed py = ship->gety();
    const Fixed bx = b.getx();
    const Fixed by = b.gety();
    if (b.getPolarity() != ship->getPolarity()) {
        if (!inBox(px, py, bx, by, halfW, halfH)) return false;
        ship->hurt();
        return true;
    }
    const int dx = toPixels(bx - px);
    const int dy = toPixels(by - py);
    if (dx * dx + dy * dy >= rule.range * rule.range) return false;
    absorb(rule);
    return true;
}

// The absorb size of the ship: half the width of its first image.
int shipRadius() {
    return imageWidth(Level::p->images[PLAYER_SHIP_IMAGE]) / 2;
}

Fixed halfOf(int pixels) {
    return toFixed(pixels / 2);
}

// A hit on the other polarity does double damage and scores more.
void strike(Enemy& enemy, bool polarity, int amount) {
    if (enemy.damage(polarity, amount))
        G_score += polarity == enemy.getPolarity() ? SAME_POLARITY_SCORE : OTHER_POLARITY_SCORE;
}

// One shot damages every enemy it overlaps.
bool shotHitsEnemies(ActiveEnemies& enemies, Fixed bx, Fixed by, bool polarity) {
    bool hit = false;
    for (Enemy* enemy : enemies) {
        if (!enemy->isActive() || enemy->isGhost() || !enemy->collide(bx, by, 0, 0)) continue;
        hit = true;
        strike(*enemy, polarity, SHOT_DAMAGE);
    }
    return hit;
}

bool hitsScenery(ActiveEnemies& enemies, Fixed bx, Fixed by) {
    for (Enemy* enemy : enemies)
        if (enemy->isActive() && enemy->isProp() && enemy->collide(bx, by, 0, 0)) return true;
    return false;
}

// The boss's current pattern says whether the projectile meets it and what damage it takes.
bool hitsBoss(Bullet& b, int amount) {
    BossEnemy* boss = Level::be;
    if (!Level::fightingBoss || !boss || !boss->isHurtable()) return false;
    const BossCollisionCallback meets = boss->ccb ? boss->ccb[boss->currentPattern] : nullptr;
    const int r = meets ? meets(boss, &b, amount) : 0;
    if (r > 0) boss->damage(r);
    return r != 0;
}

bool bulletMeets(ActiveEnemies& enemies, Bullet& b) {
    bool consumed = false;
    if (b.hurtsPlayer()) {
        if (Level::p->isHurtable())
            consumed = meetShip(b, halfOf(imageWidth(b.img)), halfOf(imageHeight(b.img)),
                                BULLET_ABSORPTION);
    } else {
        consumed = shotHitsEnemies(enemies, b.getx(), b.gety(), b.getPolarity());
        consumed = hitsBoss(b, SHOT_DAMAGE) || consumed;
    }
    return hitsScenery(enemies, b.getx(), b.gety()) || consumed;
}

// An 8 x 8 box around the fragment against the enemy's image box, edges included. Ghosts take
// the fragment without damage; scenery that cannot be damaged lets it through.
bool fragmentHitsEnemy(PowerFragment& f, Enemy& enemy) {
    if (!enemy.isActive() || (!enemy.isDamageable() && enemy.isProp())) return false;
    const Fixed ex = fToScreenX(enemy.getx(), enemy.getCamRel());
    const Fixed ey = fToScreenY(enemy.gety(), enemy.getCamRel());
    const Fixed halfW = halfOf(imageWidth(enemy.img));
    const Fixed halfH = halfOf(imageHeight(enemy.img));
    const Fixed fx = f.getx();
    const Fixed fy = f.gety();
    return fx - FRAGMENT_HALF_BOX <= ex + halfW && fx + FRAGMENT_HALF_BOX >= ex - halfW &&
           fy - FRAGMENT_HALF_BOX <= ey + halfH && fy + FRAGMENT_HALF_BOX >= ey - halfH;
}

// The boss is asked about a plain bullet standing where the fragment is.
bool fragmentHitsBoss(PowerFragment& f) {
    if (!Level::fightingBoss || !Level::be || !Level::be->isHurtable()) return false;
    Bullet probe;
    probe.activate(f.getx(), f.gety(), 0, 0, 0, f.getPolarity(), false, 0);
    const bool hit = hitsBoss(probe, FRAGMENT_DAMAGE);
    probe.deactivate();
    return hit;
}

bool fragmentMeets(ActiveEnemies& enemies, PowerFragment& f) {
    bool consumed = false;
    if (f.target) {
        for (Enemy* enemy : enemies) {
            if (!fragmentHitsEnemy(f, *enemy)) continue;
            consumed = true;
            strike(*enemy, f.getPolarity(), FRAGMENT_DAMAGE);
        }
    }
    return fragmentHitsBoss(f) || consumed;
}

bool homingMeets(Homing& h) {
    if (!Level::p->isHurtable()) return false;
    const Absorption rule = {shipRadius(), HOMING_ABSORB_SCORE, HOMING_ABSORB_POWER};
    return meetShip(h, HOMING_HALF_BOX, HOMING_HALF_BOX, rule);
}

// Every projectile is handled once a frame: a removal moves the next one into the current slot.
template <typename T, typename Meets, typename Remove>
void walkPacked(T* slots, const int& count, Meets meets, Remove remove) {
    for (int i = 0; i < count;) {
        if (meets(slots[i])) {
            remove(i, true);
        } else if (slots[i].handle()) {
            remove(i, false);
        } else {
            slots[i].draw();
            ++i;
        }
    }
}

// Inside the band between the lines through the beam's two side points, parallel to the beam.
bool inBeam(const Rect& v, const Rect& a, const Rect& b, int x, int y) {
    const int cx = v.h;
    const int cy = -v.w;
    const int sA = cx * x + cy * y - (cx * a.x + cy * a.y);
    const int sB = cx * x + cy * y - (cx * b.x + cy * b.y);
    return (sA < 0) != (sB < 0);
}

void throwLaserSparks(const Laser& laser) {
    Player* ship = Level::p;
    const int sparks = std::rand() % LASER_SPARK_KINDS + 1;
    for (int i = 0; i < sparks; ++i)
        G_particles->add(ship->getx(), ship->gety(),
                         laser.angle + LASER_SPARK_ANGLE + std::rand() % LASER_SPARK_SPREAD,
                         LASER_SPARK_SPEED, laser.getPolarity(), LASER_SPARK_LIFE);
}

// A beam of the ship's polarity ends at the ship, feeds it every other frame and pushes it
// along the beam by at most half a pixel a frame.
void blockLaser(Laser& laser, int dx, int dy) {
    Player* ship = Level::p;
    laser.setAmplitude(static_cast<int>(sqrtf(static_cast<float>(dx * dx + dy * dy))));
    if (G_gpTimer % 2 == 0) absorb(LASER_ABSORPTION);
    ship->setx(ship->getx() + fixcos(laser.angle) / 2);
    ship->sety(ship->gety() + fixsin(laser.angle) / 2);
    throwLaserSparks(laser);
}

// The beam of the previous frame against the ship's centre; blocking is tested on both sides
// of the ship.
void laserMeetsShip(Laser& laser) {
    Player* ship = Level::p;
    if (!ship->isHurtable()) return;
    const Rect v = *laser.getVector();
    Rect a, b;
    laser.getSides(&a, &b);
    const int qx = toPixels(ship->getx());
    const int qy = toPixels(ship->gety());
    const int dx = qx - v.x;
    const int dy = qy - v.y;
    const bool ahead = dx * v.w + dy * v.h > 0;
    if (!ahead || dx * dx + dy * dy > laser.getAmplitude() * laser.getAmplitude()) return;
    if (laser.getPolarity() != ship->getPolarity()) {
        if (inBeam(v, a, b, qx, qy)) ship->hurt();
        return;
    }
    const int r = shipRadius();
    if (inBeam(v, a, b, qx - r, qy) || inBeam(v, a, b, qx + r, qy)) blockLaser(laser, dx, dy);
}

}  // namespace

// Plain bullets, then power fragments, homing bullets and lasers: within a frame the earlier
// ones act first, so a bullet that destroys the ship spares it from the ones after it.
void BulletArray::handle() {
    ActiveEnemies enemies;
    gatherActiveEnemies(Level::enemiesArray->data, &enemies);
    handleBullets(enemies);
    handleFragments(enemies);
    handleHomings();
    handleLasers();
}

void BulletArray::handleBullets(ActiveEnemies& enemies) {
    walkPacked(
        data, bulletCount, [&enemies](Bullet& b) { return bulletMeets(enemies, b); },
        [this](int i, bool consumed) { deactivate(i, consumed); });
}

void BulletArray::handleFragments(ActiveEnemies& enemies) {
    walkPacked(
        fragments, fragmentCount,
        [&enemies](PowerFragment& f) { return fragmentMeets(enemies, f); },
        [this](int i, bool) { deactivate_fragment(i); });
}

void BulletArray::handleHomings() {
    walkPacked(homings, homingCount, homingMeets, [this](int i, bool) { deactivate_homing(i); });
}

// A laser whose enemy has gone is switched off without being drawn.
void BulletArray::handleLasers() {
    for (Laser& laser : lasers) {
        if (!laser.isActive()) continue;
        if (!laser.origin->isActive()) {
            laser.deactivate();
            continue;
        }
        laserMeetsShip(laser);
        laser.handle();
        laser.draw();
    }
}
