#include "level/level.h"

#include "shell/sound.h"

SoundHandle* Level::soundSystem = nullptr;

void Level::init(int) {
    if (!soundSystem) soundSystem = new SoundHandle();
}

void Level::deinit() {
    soundSystem->stopBgMusic();
}
