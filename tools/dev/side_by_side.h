#pragma once
#include <cstdint>

// The game's hot paths beside their straightforward forms (tests/reference_*.h) on the frame in
// progress. Each check runs both forms from the same starting pixels into scratch buffers of its
// own, adds their CPU times to its totals and counts the frames on which they disagreed; the
// game's frame buffer and objects are left as they were.
struct PathTotals {
    uint64_t optimisedNs = 0;
    uint64_t referenceNs = 0;
    uint32_t frames = 0;
    uint32_t differing = 0;
};

enum HotPath { PATH_BACKGROUNDS, PATH_SPRITES, PATH_SCALE_2X, PATH_ENEMY_SCANS, HOT_PATH_COUNT };

extern const char* const HOT_PATH_NAMES[HOT_PATH_COUNT];

// Right before the next frame's layers are drawn.
void checkBackgrounds(PathTotals* totals);
// Right before the draw queue is flushed: its plain sprites.
void checkSprites(PathTotals* totals);
// Any time after the frame was presented and before the layers are drawn over it.
void checkScale2x(PathTotals* totals);
// Right before the projectile update: what every plain bullet meets among the enemies.
void checkEnemyScans(PathTotals* totals);

// This thread's CPU time.
uint64_t cpuNowNs();
