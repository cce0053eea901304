/*
 * Runs the game's fast form of each hot path and its plain reference on the same input, and adds
 * up the CPU time of both and the number of frames where their results differ. The background and
 * sprite checks draw into scratch copies of the current frame, the scaling check fills two
 * window-sized targets, and the enemy scan check compares sums of the contacts found. The scratch
 * buffers are shared globals, so the checks must not run at the same time. Level objects must
 * exist before the checks that read them.
 */
#include "tools/dev/side_by_side.h"

#include <cstring>
#include <ctime>

#include "enemies/enemies_array.h"
#include "level/background_scroller.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/backend.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "player/active_enemies.h"
#include "player/bullet_array.h"
#include "tools/dev/reference_draw.h"
#include "tools/dev/reference_projectiles.h"

const char* const HOT_PATH_NAMES[HOT_PATH_COUNT] = {"backgrounds", "sprite blits", "2x copy",
                                                    "enemy scans"};

namespace {

constexpr int TARGET_PITCH = WINDOW_W * sizeof(uint16_t);

uint16_t G_optimisedFrame[SCREEN_PIXELS];
uint16_t G_referenceFrame[SCREEN_PIXELS];
uint16_t G_optimisedTarget[WINDOW_W * WINDOW_H];
uint16_t G_referenceTarget[WINDOW_W * WINDOW_H];

// Runs draw with the frame buffer pointing at scratch, which starts as a copy of the frame;
// returns the CPU time it took.
template <typename Draw>
uint64_t drawInto(uint16_t* scratch, Draw draw) {
    uint16_t* frame = BUFF_BASE_ADDRESS;
    // Both forms start from the same pixels, so a difference can come only from the drawing. The
    // copy is made before the clock starts and is not billed to either.
    memcpy(scratch, frame, sizeof(G_optimisedFrame));
    BUFF_BASE_ADDRESS = scratch;
    const uint64_t start = cpuNowNs();
    draw();
    const uint64_t spent = cpuNowNs() - start;
    // Puts the game's own frame buffer back; without this, later drawing would land in the scratch
    // buffer.
    BUFF_BASE_ADDRESS = frame;
    return spent;
}

template <typename Optimised, typename Reference>
void compareDrawing(PathTotals* totals, Optimised optimised, Reference reference) {
    totals->optimisedNs += drawInto(G_optimisedFrame, optimised);
    totals->referenceNs += drawInto(G_referenceFrame, reference);
    totals->frames += 1;
    // A frame counts once, however many of its pixels differ.
    if (memcmp(G_optimisedFrame, G_referenceFrame, sizeof(G_optimisedFrame)))
        totals->differing += 1;
}

template <typename Visit>
void forEachPlainSprite(Visit visit) {
    for (int i = 0; i < DC->count; ++i) {
        const DrawingCandidate& c = DC->candidates[i];
        // Rotated sprites are left out because the reference blit has no rotation. The rest are
        // visited in queue order for both forms, so overlapping sprites cover each other alike.
        if (c.active && !c.rotated)
            visit(c.image, iToScreenX(c.pos.x, c.cameraMode), iToScreenY(c.pos.y, c.cameraMode),
                  c.flash);
    }
}

// The same contacts as the reference, found through the list of active enemies.
uint64_t listedContacts(ActiveEnemies& enemies, Bullet& b) {
    // Each hit adds its turn times its slot number plus one, so order matters: slots 2 then 5 give
    // 1 * 3 + 2 * 6 = 15, while 5 then 2 give 1 * 6 + 2 * 3 = 12.
    uint64_t sum = 0;
    uint64_t visit = 0;
    // Subtracting this base from a listed pointer gives the slot index the reference uses, so the
    // list must point into this same pool.
    Enemy* pool = Level::enemiesArray->data;
    if (!b.hurtsPlayer())
        for (Enemy* e : enemies)
            if (e->isActive() && !e->isGhost() && e->collide(b.getx(), b.gety(), 0, 0))
                sum += ++visit * (e - pool + 1);
    // The turn count runs on from the first loop, and an enemy that passes both tests is counted
    // in both, as in the reference.
    for (Enemy* e : enemies)
        if (e->isActive() && e->isProp() && e->collide(b.getx(), b.gety(), 0, 0))
            sum += ++visit * (e - pool + 1);
    return sum;
}

}  // namespace

uint64_t cpuNowNs() {
    // Counts CPU time of the calling thread only, so waiting while other threads or programs run
    // is not included.
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return uint64_t(now.tv_sec) * 1000000000u + now.tv_nsec;
}

void checkBackgrounds(PathTotals* totals) {
    compareDrawing(
        totals,
        [] {
            for (const BackgroundScroller& layer : Level::bgStack) layer.draw();
        },
        [] {
            for (const BackgroundScroller& layer : Level::bgStack) reference::drawBackground(layer);
        });
}

void checkSprites(PathTotals* totals) {
    compareDrawing(
        totals,
        [] {
            forEachPlainSprite([](Image img, int x, int y, bool flash) {
                drawSprite(img, x, y, flash, COLOUR_WHITE);
            });
        },
        [] {
            forEachPlainSprite([](Image img, int x, int y, bool flash) {
                reference::drawSprite(img, x, y, flash, COLOUR_WHITE);
            });
        });
}

void checkScale2x(PathTotals* totals) {
    // Needs no scratch frame: both forms only read the frame buffer, and each writes to a target
    // of its own.
    uint64_t start = cpuNowNs();
    scaleFrame2x(BUFF_BASE_ADDRESS, G_optimisedTarget, TARGET_PITCH);
    totals->optimisedNs += cpuNowNs() - start;
    start = cpuNowNs();
    reference::scaleFrame2x(BUFF_BASE_ADDRESS, G_referenceTarget, TARGET_PITCH);
    totals->referenceNs += cpuNowNs() - start;
    totals->frames += 1;
    if (memcmp(G_optimisedTarget, G_referenceTarget, sizeof(G_optimisedTarget)))
        totals->differing += 1;
}

void checkEnemyScans(PathTotals* totals) {
    BulletArray& projectiles = *Level::bArray;
    Enemy* pool = Level::enemiesArray->data;
    uint64_t start = cpuNowNs();
    // Gathering the list happens inside the timed part, so the fast form also pays for building
    // it.
    ActiveEnemies enemies;
    gatherActiveEnemies(pool, &enemies);
    // Multiplying by 31 between bullets ties each sum to its bullet: sums 3 then 0 give 93, 0 then
    // 3 give 3. Overflow wraps the same way in both totals.
    uint64_t listed = 0;
    for (int i = 0; i < projectiles.bulletCount; ++i)
        listed = listed * 31 + listedContacts(enemies, projectiles.data[i]);
    totals->optimisedNs += cpuNowNs() - start;
    // The clock restarts here, so the reference is billed only for its own walk through the pool.
    start = cpuNowNs();
    uint64_t walked = 0;
    for (int i = 0; i < projectiles.bulletCount; ++i)
        walked = walked * 31 + reference::bulletContacts(pool, projectiles.data[i]);
    totals->referenceNs += cpuNowNs() - start;
    totals->frames += 1;
    if (listed != walked) totals->differing += 1;
}
