/*
 * Plays scripted games in this process and compares the fast drawing and enemy scans with their
 * reference forms while the frames run. The fixture puts a hook table in G_frameStageHooks; the
 * game calls it as it moves from stage to stage, and the hook adds to the shared G_watch tallies.
 * Key presses are queued first, playWithKeys then runs the whole game, and only afterwards are the
 * tallies read. A path passes when it was checked on each counted frame and never differed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "effects/explosion_engine.h"
#include "platform/headless.h"
#include "shell/frame_stages.h"
#include "shell/game_loop.h"
#include "shell/services/settings.h"
#include "tests/play_game_fixture.h"
#include "tests/script_stream.h"
#include "tools/dev/side_by_side.h"

namespace {

// What the side-by-side checks found over the frames of one game.
struct Watch {
    PathTotals paths[HOT_PATH_COUNT];
    // Snapshot taken at STAGE_PROJECTILES and read at STAGE_PARTICLES, so it holds only within one
    // frame.
    bool activeBefore[ENEMY_SLOTS] = {};
    int activatedByProjectiles = 0;  // slots that came alive during the projectile update
    int frames = 0;
};
Watch G_watch;

void rememberActiveEnemies() {
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        G_watch.activeBefore[i] = Level::enemiesArray->data[i].isActive();
}

void countActivatedEnemies() {
    for (int i = 0; i < ENEMY_SLOTS; ++i)
        if (!G_watch.activeBefore[i] && Level::enemiesArray->data[i].isActive())
            G_watch.activatedByProjectiles += 1;
}

void watchStage(FrameStage next) {
    switch (next) {
        // The snapshot has to be taken before the projectile update and compared in the next case
        // below; the difference between the two is what that update woke.
        case STAGE_PROJECTILES:
            rememberActiveEnemies();
            checkEnemyScans(&G_watch.paths[PATH_ENEMY_SCANS]);
            break;
        case STAGE_PARTICLES:
            countActivatedEnemies();
            break;
        case STAGE_FLUSH:
            checkSprites(&G_watch.paths[PATH_SPRITES]);
            break;
        case STAGE_BACKGROUNDS:
            checkScale2x(&G_watch.paths[PATH_SCALE_2X]);
            checkBackgrounds(&G_watch.paths[PATH_BACKGROUNDS]);
            break;
        // Counted once per finished frame, as the yardstick the path tallies are held against.
        case STAGE_DONE:
            G_watch.frames += 1;
            break;
        default:
            break;
    }
}
const FrameStageHooks watcher = {watchStage};

// A game played in this process with every hot path checked against its straightforward form
// on every frame.
class HotPathsGame : public InProcessGame {
protected:
    void SetUp() override {
        InProcessGame::SetUp();
        // G_watch is global, so without this reset the second test would add to the first one's
        // tallies.
        G_watch = Watch();
        G_frameStageHooks = &watcher;
    }
    void TearDown() override {
        // Unhooked before the base teardown, so no stage reached there adds to the tallies.
        G_frameStageHooks = nullptr;
        InProcessGame::TearDown();
    }
    // Fire held throughout, the ship weaving and switching polarity, power released twice.
    void playUntil(uint32_t escapeMs) {
        key(0, escapeMs, G_fireKey);
        // Rounds three seconds apart. For escapeMs 14000 they begin at 1000, 4000, 7000 and 10000;
        // the bound keeps the last release, t + 2200, ahead of the escape key.
        for (uint32_t t = 1000; t + 3000 < escapeMs; t += 3000) {
            key(t, t + 700, G_rightKey);
            key(t + 1200, t + 1250, G_polarityKey);
            key(t + 1500, t + 2200, G_leftKey);
        }
        key(escapeMs / 3, escapeMs / 3 + 50, G_fragmentKey);
        key(2 * escapeMs / 3, 2 * escapeMs / 3 + 50, G_fragmentKey);
        key(escapeMs, escapeMs + 300, KEY_ESCAPE);
        playWithKeys();
    }
    void expectSameAsReference(int minimumFrames) {
        EXPECT_GE(G_watch.frames, minimumFrames);
        for (int p = 0; p < HOT_PATH_COUNT; ++p) {
            // Zero differing frames alone would also hold for a check that never ran, so the frame
            // count has to match too.
            EXPECT_EQ(G_watch.paths[p].frames, static_cast<uint32_t>(G_watch.frames))
                << HOT_PATH_NAMES[p];
            EXPECT_EQ(G_watch.paths[p].differing, 0u) << HOT_PATH_NAMES[p];
        }
        EXPECT_EQ(G_watch.activatedByProjectiles, 0)
            << "the projectile update walks only the enemies active as it begins";
    }
};

TEST_F(HotPathsGame, TheOpeningOfTheLevelDrawsAndCollidesAsTheStraightforwardFormsDo) {
    playUntil(25000);
    expectSameAsReference(1400);
    EXPECT_GT(G_watch.paths[PATH_ENEMY_SCANS].referenceNs, 0u);
}

// The second chapter's layer sets: two full-height layers over the first chapter's, then six
// partly transparent bands, the slower ones on the wrapping handler.
TEST_F(HotPathsGame, TheSecondChaptersLayersDrawAsTheStraightforwardFormDoes) {
    ScriptStreamBuilder level;
    const int firstChapter[][5] = {{0, 0, 0, 0, 0},     {0, 0, 128, 256, 0}, {0, 0, 256, 256, 0},
                                   {0, 0, 384, 256, 0}, {0, 0, 512, 256, 0}, {0, 0, 256, 256, 0},
                                   {0, 0, 512, 256, 0}};
    for (int id = 0; id < 7; ++id) {
        const int* a = firstChapter[id];
        level.command(CODE_ADD_BACKGROUND, {id, a[0], a[1], a[2], a[3], a[4]});
    }
    level.command(CODE_WAIT, {400});
    level.command(CODE_CLEAR_BACKGROUNDS);
    const int bands[][3] = {{7, 128, 0},  {8, 160, 0},  {9, 182, 1},
                            {10, 187, 1}, {11, 192, 1}, {12, 200, 1}};
    for (const auto& band : bands)
        level.command(CODE_ADD_BACKGROUND, {band[0], 0, 120, band[1], 256, band[2]});
    level.command(CODE_WAIT, {1000000});
    level.endOfGame();
    // Replaces the script after SetUp and before playUntil, which runs the game to its end.
    Level::stream = level.data();
    playUntil(14000);
    expectSameAsReference(800);
}

}  // namespace
