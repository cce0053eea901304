/*
 * Moves the ship through one frame per handle call, on one of two paths chosen by active. The
 * living path queues the sprite, then applies the switch, movement, power release and gunfire;
 * hurt() sends control to the other path, which plays the explosion, waits, flies the ship back in
 * and hands over again. Both paths share deathCounter, whose meaning changes with active, so the
 * two must be changed together.
 */
#include "player/player.h"

#include <cstdlib>

#include "effects/particles.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/bullet_array.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"
#include "shell/services/input.h"

namespace {

constexpr int EXPLOSION_FRAMES = 12;
constexpr int EXPLOSION_FRAME_PERIOD = 4;

constexpr int SWITCH_IMAGE = 2;
constexpr int SWITCH_STEPS_PER_FRAME = 4;
constexpr int SWITCH_WIDE_FROM = 8;  // the switch frames are a pixel wider than the ship
constexpr int SWITCH_DONE_LAST = 15;

constexpr int FAN_RIGHT = 54;  // the fan opens on both sides of straight down
constexpr int FAN_LEFT = 74;
constexpr int FAN_SPREAD = 21;

constexpr int SHOT_ANGLE = 192;
constexpr int SINGLE_COOLDOWN = 8;
constexpr int DOUBLE_COOLDOWN = 4;
constexpr int FIRST_COOLDOWN = 12;
constexpr int MUZZLE_PARTICLES = 8;
constexpr int MUZZLE_ANGLE = 176;
constexpr int MUZZLE_SPREAD = 32;
constexpr Fixed MUZZLE_SPEED = 2 * FIXED_ONE;
constexpr int MUZZLE_LIFE = 8;

constexpr int RESPAWN_X = 160;
constexpr int RESPAWN_START_Y = 260;  // below the screen
constexpr int RESPAWN_END_Y = 180;
constexpr int RESPAWN_WAIT_FROM = 13;
constexpr int RESPAWN_FLY_IN = 128;  // also the invincible frames once back

void queue(Image img, Fixed x, Fixed y) {
    static Rect r;
    r.x = toPixels(x);
    r.y = toPixels(y);
    DC->add(img, &r, false, 0);
}

// Even i opens to the right and odd i to the left, each pair a spread further out: i = 0 to 5
// gives 54, 74, 33, 95, 12, 116.
int fanAngle(int i) {
    return i % 2 ? FAN_LEFT + FAN_SPREAD * (i / 2) : FAN_RIGHT - FAN_SPREAD * (i / 2);
}

}  // namespace

Player::Player() {
    for (int k = 0; k < PLAYER_IMAGES; ++k) images[k] = image_entries[IMAGE_PLAYER_SHIP_LIGHT + k];
    deathCounter = 0;
    active = true;
    x = 0;
    y = 0;
    reset();
}

void Player::reset() {
    polarity = false;
    fireDouble = false;
    switchHeld = false;
    switchCounter = 0;
    fireCooldown = FIRST_COOLDOWN;
    lives = PLAYER_LIVES;
}

void Player::hurt() {
    lives -= 1;
    active = false;
    deathCounter = 0;
    G_chainStatus = 0;
    G_inChainCount = 0;
    G_power = 0;
    playSound(SOUND_PLAYER_DEATH);
}

// Only starts the animation; polarity flips in advanceSwitch once the counter has climbed from 2
// to 12, ten living frames later.
void Player::switchPolarity() {
    switchCounter = PLAYER_SWITCH_START;
}

void Player::handle(int actionBits) {
    if (active) {
        handleAlive(actionBits);
    } else {
        handleDead();
    }
}

void Player::handleAlive(int actionBits) {
    // The counter is at most 11 here because advanceSwitch clears it at 12, so the index peaks at
    // 11 / 4 * 2 + 1 = 5, the last image.
    queue(images[switchCounter / SWITCH_STEPS_PER_FRAME * 2 + polarity], x, y);
    if (deathCounter != 0) {
        queue(image_entries[polarity ? IMAGE_PLAYER_SHIP_INVINCIBLE_SHADOW
                                     : IMAGE_PLAYER_SHIP_INVINCIBLE_LIGHT],
              x, y);
        deathCounter -= 1;
    }
    advanceSwitch();
    move(actionBits);
    // Clamped before firing, so shots and fragments start from the corrected position.
    keepInPlayfield();
    readSwitch(actionBits);
    releasePower(actionBits);
    fire(actionBits);
}

// deathCounter picks the stage: 0 to 11 explosion, 12 repositioning, 13 to 127 waiting, then a
// hold at 128 while y goes from 260 up to 180.
void Player::handleDead() {
    if (deathCounter < EXPLOSION_FRAMES) {
        queue(image_entries[IMAGE_PLAYER_EXPLOSION_0 + deathCounter], x, y);
        if (G_gpTimer % EXPLOSION_FRAME_PERIOD == 0) deathCounter += 1;
    } else if (deathCounter == EXPLOSION_FRAMES) {
        // The fly-in draws image 0, the ship with polarity false, so the two must agree.
        polarity = false;
        x = toFixed(RESPAWN_X);
        y = toFixed(RESPAWN_START_Y);
        deathCounter = RESPAWN_WAIT_FROM;
    } else if (deathCounter < RESPAWN_FLY_IN) {
        deathCounter += 1;
    } else if (y > toFixed(RESPAWN_END_Y)) {
        queue(images[PLAYER_SHIP_IMAGE], x, y);
        y -= PLAYER_STEP;
    } else {
        // deathCounter is still 128 and from here counts down as invincible frames.
        active = true;
    }
}

void Player::advanceSwitch() {
    if (switchCounter == 0) return;
    switchCounter += 1;
    if (switchCounter >= PLAYER_SWITCH_DONE_FIRST && switchCounter <= SWITCH_DONE_LAST) {
        polarity = !polarity;
        switchCounter = 0;
    }
}

void Player::move(int actionBits) {
    if (actionBits & ACTION_DOWN) y += PLAYER_STEP;
    if (actionBits & ACTION_LEFT) x -= PLAYER_STEP;
    if (actionBits & ACTION_RIGHT) x += PLAYER_STEP;
    if (actionBits & ACTION_UP) y -= PLAYER_STEP;
}

// Compares the sprite's edges in whole pixels but writes x or y only when an edge is crossed, so
// fractions survive inside the limits.
void Player::keepInPlayfield() {
    Image body = images[switchCounter < SWITCH_WIDE_FROM ? PLAYER_SHIP_IMAGE : SWITCH_IMAGE];
    const int hw = imageWidth(body) / 2;
    const int hh = imageHeight(body) / 2;
    const int left = toPixels(x) - hw;
    const int top = toPixels(y) - hh;
    if (left < G_minX) {
        x = toFixed(G_minX + hw);
    } else if (left > G_maxX - 2 * hw) {
        x = toFixed(G_maxX - hw);
    }
    if (top < 0) {
        y = toFixed(hh);
    } else if (top > SCREEN_H - 2 * hh) {
        y = toFixed(SCREEN_H - hh);
    }
}

void Player::readSwitch(int actionBits) {
    const bool pressed = actionBits & ACTION_SWITCH;
    if (pressed && !switchHeld) {
        switchPolarity();
        playSound(SOUND_PLAYER_SWITCH);
    }
    switchHeld = pressed;
}

// Power 37 yields 37 / 10 = 3 fragments at 54, 74 and 33, and the remaining 7 is lost; below 10
// nothing is fired or spent.
void Player::releasePower(int actionBits) {
    if (!(actionBits & ACTION_RELEASE) || G_power < PLAYER_POWER_PER_FRAGMENT) return;
    playSound(SOUND_FIRE_FRAGMENT);
    G_hasFiredOnce = true;
    for (int i = 0; i < G_power / PLAYER_POWER_PER_FRAGMENT; ++i)
        Level::bArray->add_fragment(x, y, fanAngle(i), this, polarity, false);
    G_power = 0;
}

// A press starts with a single shot, then doubles follow while fire is held; letting go rearms the
// single. The closing decrement also runs on the frame of the shot, so a cooldown of 8 puts the
// next one 8 frames later.
void Player::fire(int actionBits) {
    if (!(actionBits & ACTION_FIRE)) {
        fireDouble = false;
        fireCooldown = 0;
    } else if (fireCooldown == 0) {
        G_hasFiredOnce = true;
        if (fireDouble) {
            shootDouble();
        } else {
            shootSingle();
        }
        playSound(SOUND_FIRE_PLAYER_BULLET);
    }
    if (fireCooldown != 0) fireCooldown -= 1;
}

void Player::shootSingle() {
    shot(x);
    fireCooldown = SINGLE_COOLDOWN;
    fireDouble = true;
    for (int i = 0; i < MUZZLE_PARTICLES; ++i) muzzleParticle(x);
}

// The two guns sit a quarter of the ship's width either side of its centre.
void Player::shootDouble() {
    // Dividing after the conversion keeps the fraction: a width of 30 gives 7.5 pixels, not 7.
    const Fixed d = toFixed(imageWidth(images[PLAYER_SHIP_IMAGE])) / 4;
    shot(x - d);
    shot(x + d);
    fireCooldown = DOUBLE_COOLDOWN;
    for (int i = 0; i < MUZZLE_PARTICLES; ++i) {
        muzzleParticle(x - d);
        muzzleParticle(x + d);
    }
}

void Player::shot(Fixed muzzleX) {
    Level::bArray->add(muzzleX, y, SHOT_ANGLE, PLAYER_SHOT_SPEED, IMAGE_PLAYER_BULLET_LIGHT,
                       polarity, false, 0);
}

void Player::muzzleParticle(Fixed muzzleX) {
    G_particles->add(muzzleX, y, MUZZLE_ANGLE + rand() % MUZZLE_SPREAD, MUZZLE_SPEED, polarity,
                     MUZZLE_LIFE);
}
