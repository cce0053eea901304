#include "level/level.h"

#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/sound.h"

Player* Level::p = nullptr;
BulletArray* Level::bArray = nullptr;
SoundHandle* Level::soundSystem = nullptr;

namespace {

// Start-up builds a first set before the asset tables exist, and every game builds its own.
template <typename T>
void replace(T*& object) {
    delete object;
    object = new T();
}

template <typename T>
void release(T*& object) {
    delete object;
    object = nullptr;
}

}  // namespace

void Level::init(int) {
    if (!soundSystem) soundSystem = new SoundHandle();
    replace(p);
    replace(bArray);
}

void Level::deinit() {
    soundSystem->stopBgMusic();
    release(p);
    release(bArray);
}
