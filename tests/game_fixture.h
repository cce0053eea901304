#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "assets/images.h"
#include "effects/particles.h"
#include "enemies/enemies_array.h"
#include "level/level.h"
#include "platform/backend.h"
#include "platform/fixed.h"
#include "platform/headless.h"
#include "platform/mixer_headless.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/hud.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"
#include "shell/services/settings.h"
#include "shell/services/sound.h"
#include "tests/queue_fixture.h"

// The objects of a game in progress, on the headless backend: the real images, the generated
// sounds on the silent mixer, a fresh ship, projectile pool and enemy pool on Normal, and
// particles of its own.
class GameTest : public QueueTest {
protected:
    std::unique_ptr<Particles> particles = std::make_unique<Particles>();
    Particles* savedParticles = nullptr;

    void SetUp() override {
        QueueTest::SetUp();
        selectBackend(BACKEND_HEADLESS);
        headlessReset();
        headlessMixerReset();
        for (int id = 0; id < IMAGE_COUNT; ++id) image_entries[id] = imageSources[id];
        Level::init(1);
        for (int id = 0; id < SOUND_COUNT; ++id)
            sound_entries[id] =
                loadSoundChunk((std::string(VELMORA_BUILD_DIR "/") + sfxList[id]).c_str());
        savedParticles = G_particles;
        G_particles = particles.get();
        G_score = 0;
        G_power = 0;
        G_chainStatus = 0;
        G_inChainCount = 0;
        G_hasFiredOnce = false;
        G_fireback = true;
        G_hardMode = false;
        for (int& kill : G_killedThisFrame) kill = -1;
    }
    void TearDown() override {
        G_particles = savedParticles;
        Level::deinit();
        freeGameLUTs();
        // The mixer is reset for every test, so every test gets a sound player of its own.
        delete Level::soundSystem;
        Level::soundSystem = nullptr;
        headlessMixerReset();
        headlessReset();
        QueueTest::TearDown();
    }

    Player& ship() { return *Level::p; }
    BulletArray& pool() { return *Level::bArray; }
    EnemiesArray& enemies() { return *Level::enemiesArray; }
    // The laser attached to the enemy, if any.
    const Laser* laserOf(const Enemy& e) {
        for (const Laser& laser : pool().lasers)
            if (laser.active && laser.origin == &e) return &laser;
        return nullptr;
    }

    // An enemy that stands still (the null behaviour) centred on the screen pixel (x, y).
    Enemy& enemyAt(int x, int y, bool polarity, int HP = 10, int type = ENEMY_ORDINARY,
                   bool ghost = false, int imageId = IMAGE_ENEMY_SHIP_0_LIGHT) {
        return *enemies().add(toFixed(x), toFixed(y), HP, imageId + (polarity ? 1 : 0), 0, 0,
                              polarity, false, 0, ghost, type);
    }
    void placeShip(int x, int y, bool polarity) {
        ship().x = toFixed(x);
        ship().y = toFixed(y);
        ship().polarity = polarity;
    }

    // Channels still busy with the sound: on the stopped virtual clock every sound plays on.
    int played(int soundId) const { return headlessChannelsPlaying(sound_entries[soundId]); }
};
