/*
 * Keeps the projectiles in fixed arrays, adding at the end and closing gaps on removal, so the
 * first count slots are the ones in play. Additions to a full array are dropped, while lasers
 * reuse their slots in turn.
 */
#include "player/bullet_array.h"

#include "platform/fixed.h"
#include "platform/screen.h"
#include "shell/services/assets.h"

namespace {

// Takes fixed-point coordinates; the edges themselves count as on screen.
bool onScreen(int x, int y) {
    return x >= 0 && x <= toFixed(SCREEN_W) && y >= 0 && y <= toFixed(SCREEN_H);
}

// Closes the gap so that the projectiles in play stay packed in the order they came; false when
// there was nothing at i to remove.
template <typename T>
bool removePacked(T* slots, int& count, int i) {
    if (i < 0 || i >= count) return false;
    --count;
    slots[i].deactivate();
    // Later entries move down one, so a walk that removes i must look at i again. The slot just
    // past the new count can keep a stale copy, so go by the count and not by the active flag.
    for (int j = i; j < count; ++j) slots[j] = slots[j + 1];
    return true;
}

template <typename T>
void deactivateAll(T* slots, int& count) {
    for (int i = 0; i < count; ++i) slots[i].deactivate();
    count = 0;
}

}  // namespace

int G_bulletsRefused = 0;
int G_homingsRefused = 0;

void BulletArray::add(int x, int y, int angle, int speed, int imageId, bool polarity,
                      bool hurtsPlayer, int camRel) {
    if (bulletCount >= BULLET_SLOTS) {
        ++G_bulletsRefused;
        return;
    }
    data[bulletCount++].activate(x, y, angle, speed, imageId, polarity, hurtsPlayer, camRel);
    // Each enemy bullet size, light and shadow, has its own firing sound.
    if (hurtsPlayer && onScreen(x, y)) playSound((imageId - IMAGE_ENEMY_BULLET_0_LIGHT) / 2);
}

void BulletArray::add_fragment(int x, int y, int angle, Player* player, bool polarity,
                               bool aimedAtPlayer) {
    if (fragmentCount >= FRAGMENT_SLOTS) return;
    fragments[fragmentCount++].activate(x, y, angle, player, polarity, aimedAtPlayer);
}

void BulletArray::add_homing(int x, int y, int angle, Player* player, bool polarity) {
    if (homingCount >= HOMING_SLOTS) {
        ++G_homingsRefused;
        return;
    }
    homings[homingCount++].activate(x, y, angle, player, polarity);
    playSound(SOUND_FIRE_ENEMY_HOMING);
}

void BulletArray::fire_laser(Enemy* origin, bool polarity, int angleOffset) {
    // The ring does not look for a free slot: after LASER_SLOTS shots the next one takes over the
    // oldest, even if it is still active.
    lasers[laserCounter].activate(origin, polarity, angleOffset);
    laserCounter = (laserCounter + 1) % LASER_SLOTS;
}

void BulletArray::deactivate(int i, bool withSound) {
    // The sound depends on a real removal, so an index out of range stays silent.
    if (removePacked(data, bulletCount, i) && withSound) playSound(SOUND_IMPACT);
}

void BulletArray::deactivate_fragment(int i) {
    removePacked(fragments, fragmentCount, i);
}

void BulletArray::deactivate_homing(int i) {
    removePacked(homings, homingCount, i);
}

void BulletArray::stop_laser(Enemy* origin) {
    for (Laser& laser : lasers) {
        // Stops just the first active beam in slot order that belongs to this enemy.
        if (laser.active && laser.origin == origin) {
            laser.deactivate();
            return;
        }
    }
}

void BulletArray::clear() {
    deactivateAll(data, bulletCount);
    deactivateAll(fragments, fragmentCount);
    deactivateAll(homings, homingCount);
}
