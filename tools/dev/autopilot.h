#pragma once
#include <cstdint>

#include "enemies/enemies_array.h"
#include "tools/dev/rng.h"

// A player that reads the game as it stands after a frame and answers with the action word it
// wants the game to read. Keys set now reach the game two frames later (the keyboard is pumped
// once a frame, after the frame has read it), so the pilot looks that far ahead.
//
// It flies out of the way of fire and ships, takes fire of its own polarity (switching to the
// polarity that threatens it most), keeps under the enemy or the boss's weak point it aims at,
// fires all the time and releases the gauge when it is full. The seed varies its choices only.
class Autopilot {
public:
    // What threatens the ship in one frame, gathered once for every choice made in it.
    struct Scene;

    void reset(uint32_t seed);
    int decide();

private:
    struct Target {
        int x, y;  // pixels
    };
    Rng rng{1};
    int held = 0;           // the word the next frame reads
    int pendingSwitch = 0;  // frames until a switch press reaches the game
    bool releasePressed = false;
    bool striking = false;        // in the second boss's gap, or pushing its shield down
    bool damagePolarity = false;  // the polarity that hurts the target most
    // Only enemies beyond the playfield are left, which shots cannot reach but power can: one
    // that circles a dead leader outside it would hold the level up for ever.
    bool stranded = false;
    int preferredY = 0;
    int wanderLeft = 0;
    Fixed lastX[ENEMY_SLOTS] = {};
    Fixed lastY[ENEMY_SLOTS] = {};
    bool seen[ENEMY_SLOTS] = {};

    // Where to fly; also sets the polarity that hurts it, striking and stranded.
    Target target();
    Target bossTarget();
    Target secondBossTarget();
    void gatherScene(Scene* scene);
    bool wantedPolarity(const Scene& scene, bool current);
    // The move to fly; the danger of the best move, and of the best with a switch pressed now.
    int chooseMove(const Scene& scene, const Target& goal, bool polarity, int64_t* danger,
                   int64_t* switchedDanger);
    void rememberEnemies();
};
