#include "tools/dev/autopilot.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "bosses/boss1.h"
#include "bosses/boss2_body.h"
#include "bosses/boss_enemy.h"
#include "bosses/boss_joints.h"
#include "enemies/enemy.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/bullet.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/services/game_state.h"
#include "shell/services/input.h"

namespace {

constexpr int HORIZON = 16;  // frames looked ahead
// Ships and scenery move slowly and hem the ship in: they are followed further.
constexpr int LONG_HORIZON = 36;
constexpr int LATENCY = 1;  // frames still flown on the word already sent
constexpr int NEAR = 150;   // pixels: what is further away is left out
constexpr int MARGIN = 3;   // pixels around every hit box
constexpr int64_t HIT_COST = 1000000;
constexpr int CLOSE = 14;  // pixels: fire this close costs a little
constexpr int TARGET_WEIGHT_X = 300;
constexpr int TARGET_WEIGHT_Y = 200;
constexpr int TURN_COST = 100;  // keeps the flight steady between equal moves
constexpr int JITTER = 50;
// A switch pressed now flips the polarity this many frames after the game reads it.
constexpr int SWITCH_FRAMES = PLAYER_SWITCH_DONE_FIRST - PLAYER_SWITCH_START;
constexpr int THREAT_RANGE = 90;  // pixels: fire that decides the polarity
constexpr int BULLET_STRENGTH = 1;
constexpr int HOMING_STRENGTH = 3;
constexpr int BEAM_WEIGHT = 4 * THREAT_RANGE;  // a beam counts wherever it is
constexpr int ANY = 2;                         // a polarity that nothing absorbs

// The pilot leads moving targets by the climb of the ship's shots, in pixels a frame.
constexpr int SHOT_SPEED = PLAYER_SHOT_SPEED / FIXED_ONE;
constexpr int HOMING_HALF = HOMING_HALF_BOX / FIXED_ONE + 2;  // it turns towards the ship

// Where the pilot likes to fly, varied by the seed every few seconds.
constexpr int PREFERRED_Y_MIN = 170;
constexpr int PREFERRED_Y_MAX = 205;
constexpr int WANDER_MIN = 120;
constexpr int WANDER_MAX = 400;

constexpr int PROBE_Y = 240;
constexpr int PROBE_STEP = 256;

// The second boss: its shields are pushed down by their own polarity; the pilot shoots a weak
// point from between the weak point and its lowered shield.
constexpr int STRIKE_GAP = 38;  // pixels between the weak point and the shield to fly into
constexpr int STAY_GAP = 8;
constexpr int PUSH_INSIST = 4;
constexpr int STRIKE_WEIGHT_X = 900;                      // a weak point is narrow
constexpr int STRIKE_RELEASE = 60;                        // fragments fly straight in from there
constexpr int DETOUR = 10;                                // pixels beside a shield to pass it
constexpr int CONTACT_RADIUS = BOSS2_CONTACT_RADIUS + 6;  // kept a little further off

struct Move {
    int bits;
    int dx, dy;
};
const Move MOVES[] = {
    {0, 0, 0},
    {ACTION_UP, 0, -1},
    {ACTION_DOWN, 0, 1},
    {ACTION_LEFT, -1, 0},
    {ACTION_RIGHT, 1, 0},
    {ACTION_UP | ACTION_LEFT, -1, -1},
    {ACTION_UP | ACTION_RIGHT, 1, -1},
    {ACTION_DOWN | ACTION_LEFT, -1, 1},
    {ACTION_DOWN | ACTION_RIGHT, 1, 1},
};
constexpr int MOVE_BITS = ACTION_UP | ACTION_DOWN | ACTION_LEFT | ACTION_RIGHT;

// Something that destroys the ship when its centre enters the box; a projectile of the ship's
// polarity is absorbed instead.
struct Threat {
    Fixed x, y, dx, dy;
    Fixed halfW, halfH;
    int polarity;
    int delay;     // projectiles are met before they move, ships after
    int strength;  // its weight in choosing the polarity; ships have none
};

struct Beam {
    int x, y, w, h;  // start and extent to the tip, pixels
    int polarity;
    Fixed dx, dy;  // the start follows the enemy that fires it
};

}  // namespace

struct Autopilot::Scene {
    std::vector<Threat> threats;
    std::vector<Beam> beams;
    bool bossContact = false;
    bool shortSighted = false;  // the boss's parts sway about the ship: only the near term counts
    Fixed contactX = 0, contactY = 0;
};

namespace {

using Scene = Autopilot::Scene;

Fixed screenX(Enemy& e) {
    return fToScreenX(e.getx(), e.getCamRel());
}
Fixed screenY(Enemy& e) {
    return fToScreenY(e.gety(), e.getCamRel());
}

bool near(Fixed x, Fixed y, Fixed sx, Fixed sy) {
    return std::abs(toPixels(x - sx)) < NEAR && std::abs(toPixels(y - sy)) < NEAR;
}

Fixed half(int pixels) {
    return toFixed(pixels + 2 * MARGIN) / 2;
}

void gatherProjectiles(Scene* scene, Fixed sx, Fixed sy) {
    BulletArray* b = Level::bArray;
    for (int i = 0; i < b->bulletCount; ++i) {
        Bullet& bullet = b->data[i];
        if (!bullet.hurtsPlayer() || !near(bullet.getx(), bullet.gety(), sx, sy)) continue;
        scene->threats.push_back({bullet.getx(), bullet.gety(), bullet.dx, bullet.dy,
                                  half(imageWidth(bullet.img)), half(imageHeight(bullet.img)),
                                  bullet.getPolarity(), 1, BULLET_STRENGTH});
    }
    for (int i = 0; i < b->homingCount; ++i) {
        Homing& h = b->homings[i];
        if (!near(h.getx(), h.gety(), sx, sy)) continue;
        scene->threats.push_back({h.getx(), h.gety(), fixmul(fixcos(h.angle), HOMING_SPEED),
                                  fixmul(fixsin(h.angle), HOMING_SPEED), half(2 * HOMING_HALF),
                                  half(2 * HOMING_HALF), h.getPolarity(), 1, HOMING_STRENGTH});
    }
}

bool inBeam(const Beam& beam, int px, int py, int frame) {
    const int length2 = beam.w * beam.w + beam.h * beam.h;
    if (length2 == 0) return false;
    const int dx = px - beam.x - toPixels(beam.dx * frame);
    const int dy = py - beam.y - toPixels(beam.dy * frame);
    const int along = dx * beam.w + dy * beam.h;
    if (along < 0) return false;
    const int across = dx * beam.h - dy * beam.w;
    constexpr int BEAM_HALF = (LASER_SIDE_WIDTH + 1) / 2 + MARGIN;
    // A growing beam reaches further soon: take it whole.
    return int64_t(across) * across < int64_t(BEAM_HALF) * BEAM_HALF * length2 ||
           (length2 < 16 && dx * dx + dy * dy < BEAM_HALF * BEAM_HALF);
}

// The ship's centre this many pixels beyond the box, or 0 inside it.
int outside(const Threat& t, Fixed x, Fixed y, int frame) {
    const Fixed tx = t.x + t.dx * (frame - t.delay);
    const Fixed ty = t.y + t.dy * (frame - t.delay);
    const int ox = toPixels(std::abs(x - tx) - t.halfW);
    const int oy = toPixels(std::abs(y - ty) - t.halfH);
    return std::max(0, std::max(ox, oy));
}

// Half the ship's size, as the playfield holds it outside a switch.
int shipHalfW() {
    return imageWidth(Level::p->images[PLAYER_SHIP_IMAGE]) / 2;
}
int shipHalfH() {
    return imageHeight(Level::p->images[PLAYER_SHIP_IMAGE]) / 2;
}

struct Flight {
    Fixed x, y;
    void step(const Move& m) {
        const int hw = shipHalfW();
        const int hh = shipHalfH();
        x = std::clamp(x + m.dx * PLAYER_STEP, toFixed(G_minX + hw), toFixed(G_maxX - hw));
        y = std::clamp(y + m.dy * PLAYER_STEP, toFixed(hh), toFixed(SCREEN_H - hh));
    }
};

// What flying this move from the next frame on costs in danger over the horizon.
int64_t danger(const Scene& scene, const Move& first, const Move& move, bool polarity, int flipAt,
               Flight* end) {
    const int reach = scene.shortSighted ? HORIZON : LONG_HORIZON;
    Flight f{Level::p->getx(), Level::p->gety()};
    int64_t cost = 0;
    for (int t = 1; t <= reach; ++t) {
        f.step(t <= LATENCY ? first : move);
        if (t == HORIZON) *end = f;
        const int pol = (t >= flipAt) != polarity ? 1 : 0;
        const int weight = reach + 1 - t;
        for (const Threat& threat : scene.threats) {
            if (threat.polarity == pol || (t > HORIZON && threat.polarity != ANY)) continue;
            const int d = outside(threat, f.x, f.y, t);
            if (d == 0)
                cost += HIT_COST * weight;
            else if (d < CLOSE)
                cost += (CLOSE - d) * (CLOSE - d) * weight;
        }
        if (t > HORIZON) continue;
        for (const Beam& beam : scene.beams)
            if (beam.polarity != pol && inBeam(beam, toPixels(f.x), toPixels(f.y), t))
                cost += HIT_COST * weight;
        if (scene.bossContact) {
            const int dx = toPixels(f.x - scene.contactX);
            const int dy = toPixels(f.y - scene.contactY);
            if (dx * dx + dy * dy <= CONTACT_RADIUS * CONTACT_RADIUS) cost += HIT_COST * weight;
        }
    }
    return cost;
}

const Move& moveOf(int bits) {
    for (const Move& m : MOVES)
        if (m.bits == (bits & MOVE_BITS)) return m;
    return MOVES[0];
}

bool bossFight() {
    return Level::fightingBoss && Level::phase == PHASE_BOSS_FIGHT && Level::be;
}

// The first boss's second weapon hangs from its joint, where the fragments go; its middle lies
// this far right of it.
int rightArmMiddle(BossEnemy* boss) {
    const Rect joint = *getJointPoint(boss, boss1_jointData, BOSS1_ROW_RIGHT_ARM_ARMED);
    return BOSS1_RIGHT_ARM_SIZE / 2 - joint.w;
}

bool secondBossReady() {
    return bossFight() && Level::be->id == 1 && Level::be->fighting &&
           Level::be->parts.size() >= BOSS2_PART_SLOTS && Level::be->parts[BOSS2_LEFT_WEAK_POINT];
}

}  // namespace

void Autopilot::reset(uint32_t seed) {
    rng = Rng(seed);
    held = 0;
    pendingSwitch = 0;
    releasePressed = false;
    preferredY = PREFERRED_Y_MAX;
    wanderLeft = 0;
    striking = false;
    for (bool& s : seen) s = false;
}

void Autopilot::rememberEnemies() {
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        Enemy& e = Level::enemiesArray->data[i];
        seen[i] = e.isActive();
        if (!seen[i]) continue;
        lastX[i] = screenX(e);
        lastY[i] = screenY(e);
    }
}

Autopilot::Target Autopilot::bossTarget() {
    BossEnemy* boss = Level::be;
    if (boss->id == 1) return secondBossTarget();
    // The point the power fragments go for, found from two probes on one line.
    PowerFragment probe;
    probe.y = toFixed(PROBE_Y);
    probe.x = 0;
    const int d0 = boss->getDistance(&probe);
    probe.x = toFixed(PROBE_STEP);
    const int d1 = boss->getDistance(&probe);
    int x = (d0 - d1 + PROBE_STEP * PROBE_STEP) / (2 * PROBE_STEP);
    if (boss->currentPattern == 1) x += rightArmMiddle(boss);
    damagePolarity = BOSS1_WEAK_POLARITY[boss->currentPattern];
    return {x, preferredY};
}

Autopilot::Target Autopilot::secondBossTarget() {
    BossEnemy* boss = Level::be;
    const int side = boss->parts[BOSS2_LEFT_WEAK_POINT]->isActive() ? BOSS2_LEFT : BOSS2_RIGHT;
    Enemy& point = *boss->parts[BOSS2_LEFT_WEAK_POINT + side];
    Enemy& cover = *boss->parts[BOSS2_LEFT_SHIELD + side];
    const int px = toPixels(screenX(point));
    const int py = toPixels(screenY(point));
    const int cx = toPixels(screenX(cover));
    const int cy = toPixels(screenY(cover));
    const int pointBottom = py + imageHeight(point.img) / 2;
    const int coverTop = cy - imageHeight(cover.img) / 2;
    const int gap = coverTop - pointBottom;
    striking = gap >= (striking ? STAY_GAP : STRIKE_GAP);
    Target t;
    if (striking) {
        t = {px, pointBottom + gap / 2};
        damagePolarity = !point.getPolarity();
    } else {
        t = {cx, preferredY};
        damagePolarity = cover.getPolarity();
    }
    // Round the shield, never through it: up or down beside it first.
    const int shipY = toPixels(Level::p->gety());
    const bool shipAbove = shipY < coverTop;
    const bool targetAbove = t.y < coverTop;
    const int halfCover = imageWidth(cover.img) / 2 + shipHalfW();
    if (shipAbove != targetAbove)
        t.x = cx + (side == BOSS2_LEFT ? -DETOUR - halfCover : DETOUR + halfCover);
    return t;
}

Autopilot::Target Autopilot::target() {
    if (--wanderLeft <= 0) {
        preferredY = int(rng.between(PREFERRED_Y_MIN, PREFERRED_Y_MAX));
        wanderLeft = int(rng.between(WANDER_MIN, WANDER_MAX));
    }
    damagePolarity = Level::p->getPolarity();
    stranded = false;
    if (bossFight()) {
        if (Level::be->id == 0 || secondBossReady()) return bossTarget();
    }
    const int shipX = toPixels(Level::p->getx());
    const int shipY = toPixels(Level::p->gety());
    int bestScore = INT32_MIN;
    Target best = {(G_minX + G_maxX) / 2, preferredY};
    bool outOfReach = false;
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        Enemy& e = Level::enemiesArray->data[i];
        if (!e.isActive() || !e.isDamageable()) continue;
        const int x = toPixels(screenX(e));
        const int y = toPixels(screenY(e));
        outOfReach = outOfReach || (y >= 0 && (x < G_minX || x > G_maxX));
        if (x < G_minX || x > G_maxX || y < 0 || y > shipY - shipHalfH()) continue;
        const int score = y - std::abs(x - shipX) / 2;
        if (score <= bestScore) continue;
        bestScore = score;
        const int vx = seen[i] ? toPixels(screenX(e) - lastX[i]) : 0;
        best = {x + vx * (shipY - y) / SHOT_SPEED, preferredY};
        damagePolarity = !e.getPolarity();
    }
    stranded = outOfReach && bestScore == INT32_MIN;
    return best;
}

// The fire around the ship decides: the polarity that threatens more is the one to take.
bool Autopilot::wantedPolarity(const Scene& scene, bool current) {
    const int shipX = toPixels(Level::p->getx());
    const int shipY = toPixels(Level::p->gety());
    int weight[2] = {0, 0};
    for (const Threat& t : scene.threats) {
        if (t.strength == 0) continue;
        const int d = std::max(std::abs(toPixels(t.x) - shipX), std::abs(toPixels(t.y) - shipY));
        if (d < THREAT_RANGE) weight[t.polarity] += (THREAT_RANGE - d) * t.strength;
    }
    for (const Beam& beam : scene.beams) weight[beam.polarity] += BEAM_WEIGHT;
    // Pushing a shield needs its polarity: the pilot holds to it against more fire.
    const int insist = secondBossReady() && !striking ? PUSH_INSIST : 1;
    weight[damagePolarity ? 1 : 0] *= insist;
    const int mine = weight[current ? 1 : 0];
    const int other = weight[current ? 0 : 1];
    if (other > 2 * mine + THREAT_RANGE) return !current;
    if (mine > 0 || other > 0) return current;
    return damagePolarity;
}

// What threatens the ship now, with the ships' and beams' motion seen since the last frame.
void Autopilot::gatherScene(Scene* scene) {
    const Fixed sx = Level::p->getx();
    const Fixed sy = Level::p->gety();
    gatherProjectiles(scene, sx, sy);
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        Enemy& e = Level::enemiesArray->data[i];
        if (!e.isActive() || e.isGhost() || !near(screenX(e), screenY(e), sx, sy)) continue;
        const Fixed dx = seen[i] ? screenX(e) - lastX[i] : 0;
        const Fixed dy = seen[i] ? screenY(e) - lastY[i] : 0;
        scene->threats.push_back({screenX(e), screenY(e), dx, dy, half(imageWidth(e.img)),
                                  half(imageHeight(e.img)), ANY, 0, 0});
    }
    for (Laser& laser : Level::bArray->lasers) {
        if (!laser.isActive()) continue;
        const Rect v = *laser.getVector();
        const long slot = laser.origin - Level::enemiesArray->data;
        const bool known = slot >= 0 && slot < ENEMY_SLOTS && seen[slot];
        const Fixed dx = known ? screenX(*laser.origin) - lastX[slot] : 0;
        const Fixed dy = known ? screenY(*laser.origin) - lastY[slot] : 0;
        scene->beams.push_back({v.x, v.y, v.w, v.h, laser.getPolarity(), dx, dy});
    }
    scene->shortSighted = bossFight();
    if (bossFight() && Level::be->id == 1 && Level::be->fighting) {
        scene->bossContact = true;
        scene->contactX = Level::be->getx();
        scene->contactY = Level::be->gety() - BOSS2_CONTACT_RISE;
    }
}

int Autopilot::chooseMove(const Scene& scene, const Target& goal, bool polarity,
                          int64_t* bestDanger, int64_t* switchedDanger) {
    const Player& ship = *Level::p;
    int flipAt = HORIZON + 1;
    if (ship.switchCounter) flipAt = PLAYER_SWITCH_DONE_FIRST - ship.switchCounter;
    if (pendingSwitch) flipAt = SWITCH_FRAMES + pendingSwitch;
    const Move& first = moveOf(held);
    int64_t bestCost = INT64_MAX;
    int best = 0;
    *bestDanger = INT64_MAX;
    for (const Move& m : MOVES) {
        Flight end{0, 0};
        const int64_t d = danger(scene, first, m, polarity, flipAt, &end);
        const int weightX = striking ? STRIKE_WEIGHT_X : TARGET_WEIGHT_X;
        int64_t cost = d + weightX * std::abs(toPixels(end.x) - goal.x) +
                       TARGET_WEIGHT_Y * std::abs(toPixels(end.y) - goal.y);
        if (m.bits != (held & MOVE_BITS)) cost += TURN_COST;
        cost += int(rng.between(0, JITTER));
        if (cost < bestCost) {
            bestCost = cost;
            best = m.bits;
        }
        *bestDanger = std::min(*bestDanger, d);
    }
    // The same moves with a switch pressed now, which takes effect that many frames on.
    *switchedDanger = INT64_MAX;
    if (ship.switchCounter || pendingSwitch) return best;
    for (const Move& m : MOVES) {
        Flight end{0, 0};
        const int64_t d = danger(scene, first, m, polarity, SWITCH_FRAMES + LATENCY + 1, &end);
        *switchedDanger = std::min(*switchedDanger, d);
    }
    return best;
}

int Autopilot::decide() {
    const Player& ship = *Level::p;
    int word = ACTION_FIRE;
    if (pendingSwitch) --pendingSwitch;
    if (Level::phase == PHASE_BATTLE_REPORT || !ship.isActive()) {
        rememberEnemies();
        held = word;
        return held;
    }
    // The polarity the ship is in or on its way to.
    const bool polarity = ship.getPolarity() != (ship.switchCounter || pendingSwitch);
    // The target first: it draws from the seed before the moves do.
    const Target goal = target();
    Scene scene;
    gatherScene(&scene);
    int64_t worst = 0;
    int64_t switched = 0;
    word |= chooseMove(scene, goal, ship.getPolarity(), &worst, &switched);
    if (!secondBossReady()) striking = false;
    const bool mayRelease = !secondBossReady() || striking;
    if (!releasePressed && G_power >= PLAYER_POWER_PER_FRAGMENT && mayRelease &&
        (G_power >= (striking ? STRIKE_RELEASE : POWER_CEILING) || worst >= HIT_COST || stranded)) {
        word |= ACTION_RELEASE;
        releasePressed = true;
    } else {
        releasePressed = false;
    }
    // A switch that escapes a foreseen hit is taken; one the fire around asks for, unless it
    // makes things worse.
    const bool escapes = worst >= HIT_COST && switched * 2 < worst;
    const bool asked = wantedPolarity(scene, polarity) != polarity && switched <= worst;
    if (!ship.switchCounter && !pendingSwitch && !(held & ACTION_SWITCH) && (escapes || asked)) {
        word |= ACTION_SWITCH;
        pendingSwitch = 2;
    }
    rememberEnemies();
    held = word;
    return held;
}
