/*
 * Drives the level script reader frame by frame and checks where it stops, what it spawns and
 * which game state it resets. A test appends items to a script builder, calls start() to point
 * Level at the finished integers, then calls runFrame(), which advances the two frame counters
 * before it lets Level read. The results are read back from Level's static members and the G_
 * globals, so they carry over between the cases of a loop unless the test clears them. The last
 * tests leave the script aside and call Level's init, reinit and deinit directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bosses/boss_enemy.h"
#include "enemies/enemies_array.h"
#include "platform/fixed.h"
#include "tests/game_fixture.h"
#include "tests/script_stream.h"

namespace {

constexpr int FOREVER = 1 << 30;  // a loop time the frame counter never reaches in a test

// The frames presented, and the lit pixels of the last one.
struct Shown {
    int frames = 0;
    int lit = 0;
};

// The sink gets its Shown back through the untyped context pointer, so what is registered with it
// must be a Shown. A pixel counts as lit when it is not zero, hence a count of 0 means a fully
// black frame.
void recordShown(const uint16_t* pixels, uint32_t, void* context) {
    Shown* shown = static_cast<Shown*>(context);
    shown->frames += 1;
    shown->lit = static_cast<int>(
        std::count_if(pixels, pixels + SCREEN_PIXELS, [](uint16_t p) { return p != 0; }));
}

// The script phase of a game on a small hand-made script, with the shipped background images
// and two music streams.
class InterpreterTest : public GameTest {
protected:
    ScriptStreamBuilder script;
    const int* savedStream = nullptr;

    void SetUp() override {
        GameTest::SetUp();
        for (int id = 0; id < BG_IMAGE_COUNT; ++id) bgImage_entries[id] = bgImageSources[id];
        // Each music id is loaded from the same file, so the tests tell tracks apart by comparing
        // handles with music_entries, not by the sound.
        for (int id = 0; id < MUSIC_COUNT; ++id)
            music_entries[id] = loadSoundMusic(VELMORA_BUILD_DIR "/sfx/music/Butsutekkai.wav");
        // start() points Level::stream into this fixture's builder. The old pointer is put back in
        // TearDown, before the builder is destroyed and before the base class cleans up.
        savedStream = Level::stream;
    }
    void TearDown() override {
        Level::stream = savedStream;
        GameTest::TearDown();
    }

    // Starts reading the script built so far from its first item.
    void start() {
        // Level keeps a plain pointer into the builder's data, so call start() once the script is
        // complete, and again after the builder is replaced. It rewinds just the read position:
        // the wait timer, the wave index and the command stack keep their values.
        Level::stream = script.data();
        Level::counter = 0;
    }

    // One frame as the game loop runs it: the counters advance, then the script phase step.
    void runFrame() {
        // The counters move before the reader runs, so a command sees one more than the test has
        // set: with G_gpTimer at 119, it is read at 120. They also advance while a boss or another
        // phase keeps the script from being read.
        G_gpTimer += 1;
        Level::waveTimer += 1;
        if (Level::phase == PHASE_SCRIPT && !Level::fightingBoss) Level::advanceLevel();
    }
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) runFrame();
    }

    // The frame's standard output.
    std::string frameOutput() {
        // GoogleTest allows one stdout capture at a time, so this must not be called between
        // another CaptureStdout and its matching GetCapturedStdout.
        testing::internal::CaptureStdout();
        runFrame();
        return testing::internal::GetCapturedStdout();
    }

    // The index counts the ordinary enemies of the current wave, not the slots of enemiesArray.
    // Nothing is checked here, and a wave reset leaves null entries, so ask just for indexes below
    // Level::waveIndex.
    Enemy& waveEnemy(int i) { return *static_cast<Enemy*>(Level::currentWaveEnemies[i]); }
    void killEverything() {
        for (Enemy& e : Level::enemiesArray->data) e.deactivate();
    }
};

TEST_F(InterpreterTest, FirstFramesOfAGameReadTheLayersAndMusicThenThePathThenTheWait) {
    const int parallax[] = {0, 128, 256, 384, 512};
    for (int id = 0; id < 5; ++id)
        script.command(CODE_ADD_BACKGROUND, {id, 0, 0, parallax[id], id == 0 ? 0 : 256, 0});
    script.command(CODE_MUSIC, {MUSIC_IDEAL_MAIN, MUSIC_IDEAL_LOOP});
    int path = script.command(CODE_CAMERA_PATH, {3});
    int wait = script.command(CODE_WAIT, {64});
    int ship = script.enemy(0, 0);
    script.endOfGame();
    start();

    runFrame();
    EXPECT_EQ(Level::bgStack.size(), 5u);
    EXPECT_EQ(Level::bgStack[4].parallax, 512);
    EXPECT_EQ(headlessCurrentMusic(), music_entries[MUSIC_IDEAL_MAIN]);
    EXPECT_EQ(Level::soundSystem->loopMusic, music_entries[MUSIC_IDEAL_LOOP]);
    // The music command ends the frame. The stack holds six positions, five layers and the music,
    // and the reader stands at the path without having carried it out, which is why travel is
    // still camTrav[0].
    EXPECT_EQ(Level::counter, path);
    EXPECT_EQ(Level::commandStack.size(), 6);
    EXPECT_EQ(DC->travel, camTrav[0]);

    runFrame();
    EXPECT_EQ(DC->travel, camTrav[3]);
    EXPECT_EQ(Level::counter, wait);

    runFrame();
    EXPECT_EQ(Level::timer, 64);
    EXPECT_EQ(Level::counter, ship);
    // The wait was read in the third frame. The next 64 frames use it up, and the ship appears in
    // the frame after those.
    runFrames(64);
    EXPECT_EQ(Level::waveIndex, 0);
    runFrame();
    EXPECT_EQ(Level::waveIndex, 1);
}

TEST_F(InterpreterTest, AWaitOfNFramesReadsTheNextItemInTheFrameAfterThem) {
    for (int n : {0, 1, 64}) {
        SCOPED_TRACE(n);
        script = ScriptStreamBuilder();
        script.command(CODE_WAIT, {n});
        script.enemy(0, 0);
        script.endOfGame();
        start();
        // The wave index outlives start(), so the ship of the previous case has to be taken off
        // before this one counts its own.
        Level::waveIndex = 0;

        runFrame();
        EXPECT_EQ(Level::waveIndex, 0) << "the wait ends the frame's reading";
        // With n = 64 the wait is read in frame 1, frames 2 to 65 pass, and the ship spawns in
        // frame 66. With n = 0 this runs no frame and the ship comes in frame 2: even an empty
        // wait costs the frame that reads it.
        runFrames(n);
        EXPECT_EQ(Level::waveIndex, 0);
        runFrame();
        EXPECT_EQ(Level::waveIndex, 1);
    }
}

TEST_F(InterpreterTest, TimerWaitIsReadAgainUntilTheCounterReachesItsTime) {
    int wait = script.command(CODE_WAIT_TIMER, {1260});
    int ship = script.enemy(0, 0);
    script.endOfGame();
    start();
    G_gpTimer = 999;

    int reads = 0;
    // The first pass reads the command at 1000 and the last at 1259, which makes 260 reads that
    // leave the position unchanged.
    while (G_gpTimer < 1259) {
        runFrame();
        reads += Level::counter == wait;
    }
    EXPECT_EQ(reads, 260);
    EXPECT_EQ(Level::counter, wait);
    runFrame();
    EXPECT_EQ(Level::counter, ship) << "passed in the frame in which the counter is 1260";
    // Passing the wait ends the frame as well, so the ship comes one frame later, at 1261.
    EXPECT_EQ(Level::waveIndex, 0);
    runFrame();
    EXPECT_EQ(Level::waveIndex, 1);
}

TEST_F(InterpreterTest, CameraWaitNeedsBothOffsetsExactly) {
    struct Case {
        int x1, y1;
        bool passes;
    };
    // Both neighbours of -760 fail, so the comparison is for equality and not for having gone past
    // the value. The last row is the one that moves the reader on.
    const Case cases[] = {{0, -759, false}, {0, -761, false}, {1, -760, false}, {0, -760, true}};
    int wait = script.command(CODE_WAIT_CAMERA, {0, -760});
    int after = script.endOfGame();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ", " << c.y1);
        start();
        DC->camera.x1 = c.x1;
        DC->camera.y1 = c.y1;
        runFrame();
        EXPECT_EQ(Level::counter, c.passes ? after : wait);
    }
}

TEST_F(InterpreterTest, WaveClearedWaitHoldsOnlyForOrdinaryEnemies) {
    script.enemy(10, 10, ENEMY_DESTRUCTIBLE_PROP);
    script.enemy(20, 10, ENEMY_ORDINARY);
    int wait = script.command(CODE_WAIT_WAVE_CLEARED);
    int after = script.endOfGame();
    start();

    runFrame();
    EXPECT_EQ(Level::counter, wait);
    runFrame();
    EXPECT_EQ(Level::counter, wait);
    // The prop comes first in the script but does not join the wave, so wave index 0 is the
    // ordinary enemy, the second item.
    waveEnemy(0).deactivate();
    runFrame();
    EXPECT_EQ(Level::counter, after) << "the prop does not hold the wave back";
}

// A skip command, then a wait and a wave reset among twelve items, then a marker ship.
struct SkipCase {
    int code;
    int time;
    int gpTimer;
    int waveTimer;
    bool skips;
};

class SkipTest : public InterpreterTest, public testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, SkipsTwelveItemsInOneFrameOnlyWhenLate) {
    const SkipCase& c = GetParam();
    // The twelve items are a ship, a wait, a ship, a wave reset and eight ships. The ship at x 200
    // is the thirteenth, so its position shows whether the count was exact.
    script.command(c.code, {c.time, 12});
    script.enemy(0, 0);
    script.command(CODE_WAIT, {5});
    script.enemy(0, 0);
    script.command(CODE_WAVE_RESET);
    for (int i = 0; i < 8; ++i) script.enemy(0, 0);
    script.enemy(200, 0);
    script.command(CODE_WAIT, {7});
    script.endOfGame();
    start();
    // runFrame() adds one to each counter before the skip command is read, so the command sees
    // exactly the values of the case.
    G_gpTimer = c.gpTimer - 1;
    Level::waveTimer = c.waveTimer - 1;

    runFrame();
    if (c.skips) {
        // Both branches end with one ship, so the x position tells them apart. When nothing is
        // skipped, the first ship at x 0 spawns and the wait of 5 ends the frame; when late,
        // neither the skipped wait nor the skipped wave reset ends it.
        EXPECT_EQ(Level::waveIndex, 1);
        EXPECT_EQ(waveEnemy(0).x, toFixed(200));
        EXPECT_EQ(Level::timer, 7) << "a skipped wait does not wait";
        EXPECT_EQ(Level::skipCommand, 0);
    } else {
        EXPECT_EQ(Level::waveIndex, 1);
        EXPECT_EQ(waveEnemy(0).x, toFixed(0));
        EXPECT_EQ(Level::timer, 5);
    }
}

// Late means strictly past the time: 1021 against 1020 skips, 1020 does not. In the rows that do
// not skip, the other counter is set to 5000 to show that each command looks at its own counter.
INSTANTIATE_TEST_SUITE_P(Interpreter, SkipTest,
                         testing::Values(SkipCase{CODE_SKIP_IF_LATE, 1020, 1021, 0, true},
                                         SkipCase{CODE_SKIP_IF_LATE, 1020, 1020, 5000, false},
                                         SkipCase{CODE_SKIP_IF_WAVE_OLD, 900, 0, 901, true},
                                         SkipCase{CODE_SKIP_IF_WAVE_OLD, 900, 5000, 900, false}));

TEST_F(InterpreterTest, MarkerAmongSkippedItemsIsCarriedOutAndNotCounted) {
    script.command(CODE_SKIP_IF_LATE, {0, 2});
    script.enemy(0, 0);
    int marker = script.battleReport();
    script.enemy(0, 0);
    script.enemy(200, 0);
    script.endOfGame();
    start();

    runFrame();
    EXPECT_EQ(Level::phase, PHASE_BATTLE_REPORT);
    EXPECT_EQ(Level::counter, marker + 1);
    // Of the two items to skip, the first ship used up one. The marker was carried out without
    // being counted and ended the frame, so one skip is left for the ship behind it.
    EXPECT_EQ(Level::skipCommand, 1);
    // runFrame() reads the script in this phase alone, so the test has to leave the report itself
    // before the remaining skip can be used.
    Level::phase = PHASE_SCRIPT;
    runFrame();
    ASSERT_EQ(Level::waveIndex, 1);
    EXPECT_EQ(waveEnemy(0).x, toFixed(200));
}

TEST_F(InterpreterTest, LoopCountsEveryFrameAWaitingCommandWasRead) {
    // Read in order: the ship, the wave wait twice (the first time the ship is still there),
    // then the loop; counting back from the loop's own read.
    struct Case {
        int count;
        const char* lands;
    };
    const Case cases[] = {{0, "loop"}, {1, "wait"}, {2, "wait"}, {3, "ship"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        script = ScriptStreamBuilder();
        int ship = script.enemy(0, 0);
        int wait = script.command(CODE_WAIT_WAVE_CLEARED);
        int loop = script.command(CODE_LOOP, {FOREVER, c.count});
        script.endOfGame();
        start();
        // Three frames follow, so the loop is read at 121. It is set anew for each case because
        // the earlier frames have moved it on.
        G_gpTimer = 118;

        runFrame();
        killEverything();
        runFrame();
        ASSERT_EQ(Level::counter, loop);
        EXPECT_EQ(frameOutput(), "Global timer : 2\n");
        // Converted to std::string so that the comparisons below compare text and not the
        // addresses of literals.
        const std::string lands = c.lands;
        EXPECT_EQ(Level::counter, lands == "ship" ? ship : lands == "wait" ? wait : loop);
    }
}

TEST_F(InterpreterTest, LoopRepeatsItsBodyUntilTheCounterReachesItsTime) {
    script.command(CODE_WAIT, {40});
    script.enemy(0, 0);
    script.enemy(0, 0);
    script.command(CODE_WAIT, {20});
    script.enemy(0, 0);
    script.enemy(0, 0);
    // Counting back six from the loop passes two ships, the wait of 20 and two ships, and lands on
    // the wait of 40.
    script.command(CODE_LOOP, {1320, 6});
    int after = script.endOfGame();
    start();

    testing::internal::CaptureStdout();
    while (Level::counter != after && G_gpTimer < 2000) runFrame();
    testing::internal::GetCapturedStdout();
    // The wait of 40 takes its reading frame and 40 more. Frame 42 spawns two ships and reads the
    // wait of 20, and after 20 more frames, frame 63 spawns two ships and reads the loop. Pass 20
    // ends at 1260, below 1320, so the body runs again; pass 21 ends at 1323 and goes on.
    EXPECT_EQ(G_gpTimer, 1323) << "the body takes 63 frames";
    EXPECT_EQ(Level::waveIndex, 21 * 4);
}

TEST_F(InterpreterTest, LoopPassesOnceItsTimeHasCome) {
    script.command(CODE_LOOP, {120, 1});
    int after = script.endOfGame();
    start();
    // The loop is read at 120, equal to its time, and passes. Equality is enough here, while the
    // skip commands need the counter to be past their time.
    G_gpTimer = 119;
    EXPECT_EQ(frameOutput(), "Global timer : 2\n");
    EXPECT_EQ(Level::counter, after);
}

TEST_F(InterpreterTest, CommandStackKeepsTheLastPositionsAndALoopBeyondThemPasses) {
    std::vector<int> reads;
    for (int i = 0; i < 200; ++i) reads.push_back(script.command(CODE_WAIT, {0}));
    for (int i = 0; i < 3; ++i) reads.push_back(script.enemy(0, 0));
    // Each case appends its own loop to a copy of these 203 items, so the positions stored in
    // reads hold for every case.
    ScriptStreamBuilder prefix = script;
    for (int count : {3, COMMAND_STACK_DEPTH - 1, COMMAND_STACK_DEPTH}) {
        SCOPED_TRACE(count);
        script = prefix;
        int loop = script.command(CODE_LOOP, {FOREVER, count});
        int after = script.endOfGame();
        start();
        testing::internal::CaptureStdout();
        // Each wait of 0 takes one frame, so 200 frames read the 200 waits and leave the reader at
        // the first ship. The next frame reads the three ships and the loop together.
        runFrames(200);
        ASSERT_EQ(Level::counter, reads[200]);
        EXPECT_EQ(Level::commandStack.size(), COMMAND_STACK_DEPTH);
        runFrame();
        testing::internal::GetCapturedStdout();
        // The loop's own position is step 0, so a full stack reaches back COMMAND_STACK_DEPTH - 1
        // steps. A count of 3 gives reads[200], the first ship; a count equal to the depth finds
        // no position, and the loop passes.
        const int expected = count < COMMAND_STACK_DEPTH ? reads[reads.size() - count] : after;
        // start() does not clear the stack, so it is emptied here to give the next case a fresh
        // one.
        EXPECT_EQ(Level::counter, expected) << "loop at " << loop;
        while (!Level::commandStack.empty()) Level::commandStack.pop();
    }
}

TEST_F(InterpreterTest, WaveResetForgetsTheWaveAndTheSecondOffset) {
    script.enemy(0, 0);
    script.enemy(0, 0);
    script.enemy(0, 0, ENEMY_SOLID_PROP);
    script.command(CODE_WAVE_RESET);
    script.enemy(50, 0);
    script.endOfGame();
    start();
    DC->camera = Camera{3, 4, 5, 6};

    runFrame();
    EXPECT_EQ(Level::waveIndex, 0);
    EXPECT_EQ(Level::waveTimer, 0);
    EXPECT_EQ(Level::currentWaveEnemies[0], nullptr);
    EXPECT_EQ(Level::currentWaveEnemies[1], nullptr);
    EXPECT_EQ(Level::enemiesArray->currentEnemy, 0);
    EXPECT_EQ(DC->camera.x1, 3);
    EXPECT_EQ(DC->camera.y1, 4);
    EXPECT_EQ(DC->camera.x2, 0);
    EXPECT_EQ(DC->camera.y2, 0);

    runFrame();
    ASSERT_EQ(Level::waveIndex, 1);
    // The reset moved the next free slot back to 0, so the new ship takes the first array slot as
    // well as the first wave number.
    EXPECT_EQ(Level::currentWaveEnemies[0], &Level::enemiesArray->data[0]);
    EXPECT_EQ(waveEnemy(0).x, toFixed(50));
    EXPECT_EQ(waveEnemy(0).getWaveIndex(), 0);
}

TEST_F(InterpreterTest, EnemyRecordsSpawnInOneFrameAndOnlyOrdinaryEnemiesJoinTheWave) {
    // Two raw records of nine integers, without a command code. The checks below tie the first
    // four to x, y, HP and image, the sixth to eighth to polarity, rotation and fireback amount,
    // and the last to the kind: 0 joins the wave, 2 is a prop.
    script.ints = {-40, 30, 20, 47, 9, 1, 0, 30, 0, 5, -700, 20, 59, 1, 0, 0, 0, 2};
    script.command(CODE_WAIT, {1});
    script.endOfGame();
    start();

    runFrame();
    ASSERT_EQ(Level::waveIndex, 1);
    Enemy& ship = waveEnemy(0);
    EXPECT_EQ(ship.x, toFixed(-40));
    EXPECT_EQ(ship.y, toFixed(30));
    EXPECT_EQ(ship.HP, 20);
    EXPECT_EQ(ship.imageId, 47);
    EXPECT_TRUE(ship.getPolarity());
    EXPECT_FALSE(ship.hasRotation);
    EXPECT_EQ(ship.firebackAmount, 30);
    EXPECT_FALSE(ship.isProp());
    // The prop has no wave number, so it is reached through its array slot, the second one taken.
    Enemy& box = Level::enemiesArray->data[1];
    EXPECT_TRUE(box.isActive());
    EXPECT_TRUE(box.isProp());
    EXPECT_EQ(box.y, toFixed(-700));
    // The wait behind the records was read too, so spawning does not end the frame.
    EXPECT_EQ(Level::timer, 1);
}

TEST_F(InterpreterTest, ChapterChangeResetsTheGameAndReadsOnInTheSameFrame) {
    int change = script.command(CODE_CHAPTER_CHANGE, {1});
    script.enemy(0, 0);
    script.command(CODE_WAIT, {9});
    script.endOfGame();
    start();
    Enemy* old = Level::enemiesArray->add(toFixed(100), toFixed(100), 5, IMAGE_ENEMY_SHIP_0_LIGHT,
                                          PATTERN_STILL, 0, false, false, 0, false, ENEMY_ORDINARY);
    pool().add(toFixed(100), toFixed(100), 0, 256, IMAGE_PLAYER_BULLET_LIGHT, false, false, 0);
    Level::bgStack.push_back(BackgroundScroller(bgImage_entries[IMAGE_BG1_1], 0, 0, 128, 256, 0));
    // Cleared so that the later check proves that the chapter change set it.
    Level::executeIntro = nullptr;
    DC->camera = Camera{1, 2, 3, 4};
    G_gpTimer = 499;
    G_chainStatus = 3;
    G_inChainCount = 2;
    G_power = 50;
    G_score = 1234;
    // Fills the picture with ink first; otherwise a frame that was black from the start would pass
    // the check for a black screen.
    std::fill(frame.begin(), frame.end(), INK);
    Shown shown;
    headlessSetFrameSink(recordShown, &shown);
    uint32_t before = headlessNow();
    ASSERT_EQ(pool().bulletCount, 1);
    ASSERT_TRUE(old->isActive());

    runFrame();
    EXPECT_EQ(shown.frames, 1);
    EXPECT_EQ(shown.lit, 0) << "a black screen";
    EXPECT_GE(headlessNow() - before, 1000u) << "for a second";
    EXPECT_FALSE(old->isActive());
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(G_chainStatus, 0);
    EXPECT_EQ(G_inChainCount, 0);
    EXPECT_EQ(G_power, 0);
    EXPECT_EQ(G_score, 1234);
    EXPECT_EQ(G_gpTimer, 0);
    // The OR of the four offsets is 0 just when each of them is 0.
    EXPECT_EQ(DC->camera.x1 | DC->camera.y1 | DC->camera.x2 | DC->camera.y2, 0);
    EXPECT_EQ(Level::chapterNum, 1);
    EXPECT_EQ(Level::executeIntro, Level::intro1);
    EXPECT_EQ(Level::bgStack.size(), 1u);
    // The three positions are the chapter change, the ship and the wait. All were read in one
    // frame, so the change neither ends the frame nor empties the stack.
    EXPECT_EQ(Level::commandStack.size(), 3) << "kept across the change";
    EXPECT_EQ(Level::waveIndex, 1) << "the next chapter's first ship, in the same frame";
    EXPECT_EQ(Level::timer, 9);
    EXPECT_GT(Level::counter, change);
}

TEST_F(InterpreterTest, ChapterIntroHandsTheFramesToTheIntro) {
    script.command(CODE_CHAPTER_INTRO, {1});
    int after = script.enemy(0, 0);
    script.endOfGame();
    start();
    G_gpTimer = 700;
    Level::currentW = 120;

    runFrame();
    EXPECT_EQ(Level::phase, PHASE_INTRO);
    EXPECT_EQ(Level::currentW, 0);
    EXPECT_EQ(G_gpTimer, 0);
    EXPECT_EQ(Level::chapterNum, 1);
    EXPECT_EQ(Level::counter, after);
    // The command ends the frame, so the ship behind it is left for when the script phase returns.
    EXPECT_EQ(Level::waveIndex, 0);
}

TEST_F(InterpreterTest, BossCommandStopsTheMusicAndStartsTheWarning) {
    script.command(CODE_MUSIC, {MUSIC_TRIAL_MAIN, MUSIC_TRIAL_LOOP});
    script.command(CODE_BOSS, {1});
    int after = script.battleReport();
    script.endOfGame();
    start();
    G_bossIntroChannel = 5;
    // The music command takes a frame of its own. Checking that a track plays makes the null after
    // the boss command meaningful.
    runFrame();
    ASSERT_NE(headlessCurrentMusic(), nullptr);
    G_gpTimer = 300;

    runFrame();
    EXPECT_EQ(headlessCurrentMusic(), nullptr);
    EXPECT_TRUE(Level::fightingBoss);
    EXPECT_EQ(Level::phase, PHASE_BOSS_WARNING);
    EXPECT_EQ(G_bossIntroChannel, -2);
    EXPECT_EQ(G_gpTimer, 0);
    EXPECT_EQ(Level::be->id, 1);
    EXPECT_FALSE(Level::be->isActive()) << "not hurtable before it fights";
    // A report marker follows the boss command. Had the reader gone on, it would have stepped over
    // the marker, and the position would be after + 1.
    EXPECT_EQ(Level::counter, after);
    runFrames(10);
    EXPECT_EQ(Level::counter, after) << "the script waits while the boss is on";
}

TEST_F(InterpreterTest, BattleReportMarkerIsPassedAndEndsTheFrame) {
    int marker = script.battleReport();
    script.enemy(0, 0);
    script.endOfGame();
    start();
    G_gpTimer = 300;
    Level::currentW = 120;

    runFrame();
    EXPECT_EQ(Level::phase, PHASE_BATTLE_REPORT);
    EXPECT_EQ(Level::currentW, 0);
    EXPECT_EQ(G_gpTimer, 0);
    // The marker is a single integer, so passing it moves the reader by one.
    EXPECT_EQ(Level::counter, marker + 1);
    EXPECT_EQ(Level::waveIndex, 0);
}

TEST_F(InterpreterTest, EndOfGameMarkerHoldsTheReaderAndEndsTheGameEveryTime) {
    script.command(CODE_WAIT, {0});
    int end = script.endOfGame();
    start();

    runFrame();
    EXPECT_FALSE(Level::gameEnded);
    for (int i = 0; i < 3; ++i) {
        // The flag is cleared before each frame, so finding it set again shows that the marker is
        // read anew each time while the position stays put.
        Level::gameEnded = false;
        runFrame();
        EXPECT_TRUE(Level::gameEnded);
        EXPECT_EQ(Level::counter, end);
    }
}

TEST_F(InterpreterTest, UnknownCommandIsReportedAndSkippedByItsLength) {
    struct Case {
        int code;
        std::initializer_list<int> args;
        const char* message;
    };
    // The rows have three, no and nine arguments. In each, the reader must land exactly on the
    // ship behind them, so it steps over the arguments without reading them as items.
    const Case cases[] = {
        {17, {-1, -3, 0}, "Error : 17 : unknown command !\n"},
        {-4, {}, "Error : -4 : unknown command !\n"},
        {1000, {9, 9, 9, 9, 9, 9, 9, 9, 9}, "Error : 1000 : unknown command !\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        script = ScriptStreamBuilder();
        script.command(c.code, c.args);
        int ship = script.enemy(0, 0);
        script.endOfGame();
        start();
        Level::waveIndex = 0;

        EXPECT_EQ(frameOutput(), c.message);
        EXPECT_EQ(Level::counter, ship);
        EXPECT_EQ(Level::waveIndex, 0) << "the frame's reading ends";
        runFrame();
        EXPECT_EQ(Level::waveIndex, 1);
    }
}

TEST_F(InterpreterTest, DebugDumpListsTheTimersAndEveryActiveEnemy) {
    script.enemy(10, 20);
    script.enemy(-30, -700, ENEMY_SOLID_PROP);
    script.command(CODE_DEBUG_DUMP);
    script.endOfGame();
    start();
    G_gpTimer = 41;
    Level::waveTimer = 6;

    // The timers were set to 6 and 41 and print as 7 and 42, because runFrame() advances them
    // first. The wave index is 1 although two enemies are listed, since the prop is outside the
    // wave.
    EXPECT_EQ(frameOutput(),
              "Current wave timer : 7\nGlobal timer : 42\nCurrent wave index : 1\n"
              "Enemy 0 :\n\tProp : 0\n\tX,Y : 10, 20\n"
              "Enemy 1 :\n\tProp : 1\n\tX,Y : -30, -700\n");
}

TEST_F(InterpreterTest, JointFastensTheWavesEnemiesByTheirNumbers) {
    script.enemy(100, 50);
    script.enemy(0, 0);
    script.enemy(0, 0);
    // The arguments are the wave number of the fastened enemy, that of its parent, the x and y
    // offset, and whether it dies with the parent. Enemy 1 lies between the two and must stay
    // free.
    script.command(CODE_JOINT, {2, 0, -22, 10, 1});
    script.endOfGame();
    start();

    runFrame();
    EXPECT_FALSE(waveEnemy(1).jointed);
    ASSERT_TRUE(waveEnemy(2).jointed);
    EXPECT_TRUE(waveEnemy(2).diesWithParent);
    EXPECT_EQ(waveEnemy(2).jointInfo->parent, &waveEnemy(0));
    EXPECT_EQ(waveEnemy(2).jointInfo->jointX, -22);
    EXPECT_EQ(waveEnemy(2).jointInfo->jointY, 10);
}

TEST_F(InterpreterTest, PathClearAndWaveResetEndTheFrame) {
    const int codes[] = {CODE_CAMERA_PATH, CODE_CLEAR_BACKGROUNDS, CODE_WAVE_RESET};
    for (int code : codes) {
        SCOPED_TRACE(code);
        script = ScriptStreamBuilder();
        // The path command needs an argument, while the other two are written without any.
        if (code == CODE_CAMERA_PATH) {
            script.command(code, {1});
        } else {
            script.command(code);
        }
        script.enemy(0, 0);
        script.endOfGame();
        start();
        Level::waveIndex = 0;
        runFrame();
        EXPECT_EQ(Level::waveIndex, 0);
    }
}

class LevelLifecycleTest : public GameTest {};

TEST_F(LevelLifecycleTest, ReinitChoosesTheChapterIntroAndLeavesOtherChaptersAlone) {
    void (*const intros[])() = {Level::intro1, Level::intro2, Level::intro3, Level::intro4,
                                Level::intro5};
    for (int chapter = 1; chapter <= 5; ++chapter) {
        Level::reinit(chapter);
        EXPECT_EQ(Level::executeIntro, intros[chapter - 1]) << chapter;
    }
    // The loop above ended with chapter 5, so intro5 is what is left in place when a number has no
    // intro. The chapter number is stored all the same.
    for (int chapter : {0, 6, -1}) {
        Level::reinit(chapter);
        EXPECT_EQ(Level::executeIntro, Level::intro5) << chapter;
        EXPECT_EQ(Level::chapterNum, chapter);
    }
}

TEST_F(LevelLifecycleTest, ReinitResetsTheChapterButNotTheReader) {
    Level::phase = PHASE_BATTLE_REPORT;
    Level::fightingBoss = true;
    Level::gameEnded = true;
    Level::counter = 77;
    Level::timer = Level::waveIndex = Level::waveTimer = Level::skipCommand = 4;
    Level::continueParsing = false;
    Level::commandStack.push(70);

    Level::reinit(2);
    EXPECT_EQ(Level::phase, PHASE_SCRIPT);
    EXPECT_FALSE(Level::fightingBoss);
    EXPECT_FALSE(Level::gameEnded);
    EXPECT_TRUE(Level::continueParsing);
    EXPECT_EQ(Level::timer | Level::waveIndex | Level::waveTimer | Level::skipCommand, 0);
    // The read position and the stack stay as they were. This agrees with the chapter change
    // command, after which reading goes on in the same script.
    EXPECT_EQ(Level::counter, 77);
    EXPECT_EQ(Level::commandStack.size(), 1);
}

TEST_F(LevelLifecycleTest, DeinitEmptiesTheStacksAndKeepsTheSoundPlayer) {
    SoundHandle* sound = Level::soundSystem;
    for (int i = 0; i < 3; ++i) Level::commandStack.push(i);
    Level::bgStack.push_back(BackgroundScroller(bgImageSources[0], 0, 0, 0, 0, 0));
    Level::counter = 40;

    Level::deinit();
    EXPECT_TRUE(Level::commandStack.empty());
    EXPECT_TRUE(Level::bgStack.empty());
    EXPECT_EQ(Level::p, nullptr);
    EXPECT_EQ(Level::enemiesArray, nullptr);
    EXPECT_EQ(Level::be, nullptr);
    EXPECT_EQ(Level::soundSystem, sound);

    // A new init picks up the sound player that deinit left alone, builds the enemies again, and
    // leaves the read position at 0 instead of 40.
    Level::init(1);
    EXPECT_EQ(Level::soundSystem, sound);
    EXPECT_EQ(Level::counter, 0);
    EXPECT_NE(Level::enemiesArray, nullptr);
    EXPECT_EQ(Level::phase, PHASE_SCRIPT);
}

}  // namespace
