/*
 * Checks a fire effect in which particles stamp heat into a map that is then smoothed, cooled and
 * painted through a palette. Each update stamps and moves the particles, sets areaToCheck from
 * their positions and smooths the cells inside it; rendering paints the warm cells of the same
 * area. The area leaves out its right and bottom edges. The particles, the heat map and
 * explosionGoing are globals, so the engine must be initialised first, and starting an effect with
 * no particles serves as a reset.
 */
#include "effects/explosion_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "effects/fire_palette.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "tests/frame_fixture.h"

namespace {

constexpr uint8_t START_HEAT = 254;

class ExplosionEngineTest : public FrameTest {
protected:
    // A start with a count of zero leaves the map cold and the particles inactive, so each test
    // can place its own.
    void SetUp() override {
        FrameTest::SetUp();
        initExplosionEngine();
        initExplosionEffect(160, 120, 0, 0);
    }
    // The engine-release test has already released the particles by this point, so
    // deinitExplosionEngine() has to cope with a second call.
    void TearDown() override {
        deinitExplosionEngine();
        FrameTest::TearDown();
    }

    // x and y are whole pixels, while the speeds and the acceleration are fixed point. Slot k is
    // overwritten, even one that openWholeMap() has filled.
    ExpParticle& place(int k, int x, int y, Fixed dx = 0, Fixed dy = 0, Fixed ddy = 0) {
        explosionArray[k]->activate(x, y, dx, dy, ddy);
        return *explosionArray[k];
    }

    // Two particles off opposite corners: they leave at once without stamping, but open the
    // whole map to the update that removes them.
    void openWholeMap() {
        place(0, 0, 0);
        place(1, SCREEN_W - 1, SCREEN_H - 1);
    }

    // Dereferences every pointer in the pool, so it may be called only between initialising and
    // releasing the engine.
    static int activeParticles() {
        return static_cast<int>(std::count_if(std::begin(explosionArray), std::end(explosionArray),
                                              [](ExpParticle* p) { return p->isActive(); }));
    }

    // Counts over the whole map, including the border and cells outside the current area.
    static int warmCells() {
        return static_cast<int>(std::count_if(std::begin(explosionBuffer),
                                              std::end(explosionBuffer),
                                              [](uint8_t v) { return v != 0; }));
    }

    void fillFrame(uint16_t colour) { std::fill(frame.begin(), frame.end(), colour); }
};

void expectArea(int left, int top, int bottom, int right) {
    EXPECT_EQ(areaToCheck.left, left);
    EXPECT_EQ(areaToCheck.top, top);
    EXPECT_EQ(areaToCheck.bottom, bottom);
    EXPECT_EQ(areaToCheck.right, right);
}

// The samples sit on both sides of the jumps between bands: blue falls from 240 to 64 between 15
// and 16, and green from 240 to 128 between 47 and 48.
TEST_F(ExplosionEngineTest, PaletteRunsFromBlueThroughRedAndOrangeToYellowWhite) {
    struct Case {
        int index;
        uint8_t r, g, b;
    };
    const Case cases[] = {
        {0, 0, 0, 0},         {1, 0, 0, 16},        {15, 0, 0, 240},    {16, 0, 0, 64},
        {31, 120, 0, 4},      {32, 255, 0, 0},      {47, 255, 240, 0},  {48, 255, 128, 0},
        {63, 255, 248, 0},    {64, 255, 255, 0},    {79, 255, 255, 15}, {80, 255, 255, 21},
        {240, 255, 255, 231}, {255, 255, 255, 246},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(palette[c.index].r, c.r);
        EXPECT_EQ(palette[c.index].g, c.g);
        EXPECT_EQ(palette[c.index].b, c.b);
    }
}

TEST_F(ExplosionEngineTest, EngineOwnsItsParticlesUntilReleased) {
    for (ExpParticle* particle : explosionArray) {
        ASSERT_NE(particle, nullptr);
        EXPECT_FALSE(particle->isActive());
    }
    deinitExplosionEngine();
    for (ExpParticle* particle : explosionArray) EXPECT_EQ(particle, nullptr);
}

// Each case first lets a full explosion run, so the restart has real heat and live particles to
// discard. Negative counts launch none, and counts above 500 launch 500.
TEST_F(ExplosionEngineTest, StartingDiscardsTheRunningExplosionAndLaunchesTheClampedCount) {
    struct Case {
        int count;
        int launched;
    };
    const Case cases[] = {{0, 0}, {-3, 0}, {1, 1}, {150, 150}, {500, 500}, {600, 500}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        initExplosionEffect(160, 120, EXPLOSION_PARTICLES, 0);
        for (int frame = 0; frame < 10; ++frame) updateExplosionEffect();
        ASSERT_TRUE(explosionGoing);

        std::srand(c.count + 1000);
        initExplosionEffect(100, 50, c.count, 7);
        // Starting only prepares the particles; explosionGoing becomes true in an update that
        // finds heat.
        EXPECT_FALSE(explosionGoing);
        EXPECT_EQ(warmCells(), 0);
        EXPECT_EQ(activeParticles(), c.launched);
        // Each particle draws its angle, then its speed, scaled by half the count asked for.
        std::srand(c.count + 1000);
        for (int k = 0; k < c.launched; ++k) {
            const ExpParticle& p = *explosionArray[k];
            ASSERT_TRUE(p.isActive()) << k;
            EXPECT_EQ(p.x, toFixed(100));
            EXPECT_EQ(p.y, toFixed(50));
            EXPECT_EQ(p.ddy, 7);
            EXPECT_EQ(p.heat, START_HEAT);
            const int angle = std::rand() % 256;
            // The raw draw runs from -768 to 511 and is multiplied by count / 2 as a fixed-point
            // fraction. For 150 that is 75 / 256, for 600 it is 300 / 256, and for a count of 1
            // the whole-number division gives 0, so the lone particle stays still.
            const Fixed speed = fixmul(std::rand() % 1280 - 768, c.count / 2);
            ASSERT_EQ(p.dx, fixmul(fixcos(angle), speed)) << k;
            ASSERT_EQ(p.dy, fixmul(fixcos(angle - 64), speed)) << k;
        }
        // With the map cold, rendering must leave the cleared frame untouched.
        clear();
        renderExplosionEffect();
        EXPECT_EQ(changed(), 0);
    }
}

// The fastest launch draws -768, scaled by half the count asked for.
Fixed fastestLaunch() {
    // Takes the larger of the two components, not the length of the velocity, and stays 0 when no
    // particle is active.
    Fixed fastest = 0;
    for (ExpParticle* p : explosionArray)
        if (p->isActive()) fastest = std::max({fastest, std::abs(p->dx), std::abs(p->dy)});
    return fastest;
}

// The strongest draw gives 768 * 250 / 256 = 750 for a count of 500 and 768 * 300 / 256 = 900 for
// 600; the limits leave one unit for rounding. The launches are random, but to pass 751 one of the
// 500 particles needs only a draw below about -640 and a direction close to an axis.
TEST_F(ExplosionEngineTest, CountAboveThePoolStillScalesTheSpeed) {
    initExplosionEffect(160, 120, 500, 0);
    EXPECT_LE(fastestLaunch(), 751);
    initExplosionEffect(160, 120, 600, 0);
    const Fixed fastest = fastestLaunch();
    EXPECT_GT(fastest, 751);
    EXPECT_LE(fastest, 901);
}

// With one particle the area starts and ends at the same cell and therefore contains none. The
// update returns true although the particle is still alive, so that result does not mean the pool
// is empty.
TEST_F(ExplosionEngineTest, LoneParticleStampsAPlusSignThatIsNeitherSmoothedNorDrawn) {
    place(0, 100, 100);
    EXPECT_TRUE(updateExplosionEffect());
    expectArea(100, 100, 100, 100);
    EXPECT_EQ(warmCells(), 5);
    for (const auto& [x, y] : {std::pair{100, 100}, {99, 100}, {101, 100}, {100, 99}, {100, 101}})
        EXPECT_EQ(heatCell(x, y), START_HEAT) << x << ", " << y;
    renderExplosionEffect();
    EXPECT_EQ(changed(), 0);
}

// A lone particle's area is empty, so no smoothing disturbs the stamp and the cell shows the exact
// heat. Update 128 stamps 254 - 2 * 127 = 0 and retires the particle.
TEST_F(ExplosionEngineTest, StampedHeatFallsByTwoUntilZeroThenTheParticleIsGone) {
    const ExpParticle& p = place(0, 100, 100);
    for (int k = 0; k < 128; ++k) {
        updateExplosionEffect();
        ASSERT_EQ(heatCell(100, 100), START_HEAT - 2 * k) << "update " << k;
        ASSERT_EQ(p.isActive(), k < 127) << "update " << k;
    }
}

// The vertical speed is 0 for the first move, then 0.5, 1 and 1.5. This gives y 100, 100, 100.5,
// 101.5 and 103, and the stamp uses the whole part. Accelerating before moving would already put
// the third stamp at y 101.
TEST_F(ExplosionEngineTest, ParticleStampsWhereItWasThenMovesAndAccelerates) {
    const struct {
        int x, y;
    } centres[] = {{100, 100}, {101, 100}, {102, 100}, {103, 101}, {104, 103}};
    place(0, 100, 100, FIXED_ONE, 0, FIXED_ONE / 2);
    int heat = START_HEAT;
    for (const auto& c : centres) {
        updateExplosionEffect();
        EXPECT_EQ(heatCell(c.x, c.y), heat) << c.x << ", " << c.y;
        heat -= 2;
    }
}

// The plus sign reaches one cell to each side, so a centre must lie within 1 to 318 across and 1
// to 238 down. Otherwise a stamp would write outside the row or the map.
TEST_F(ExplosionEngineTest, OnlyParticlesClearOfTheEdgeStamp) {
    struct Case {
        int x, y;
        bool stamps;
    };
    const Case cases[] = {{0, 120, false}, {319, 5, false},  {100, 0, false}, {100, 239, false},
                          {1, 1, true},    {318, 238, true}, {318, 1, true},  {1, 238, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        initExplosionEffect(160, 120, 0, 0);
        const ExpParticle& p = place(0, c.x, c.y);
        updateExplosionEffect();
        EXPECT_EQ(p.isActive(), c.stamps);
        if (c.stamps)
            EXPECT_EQ(heatCell(c.x, c.y), START_HEAT);
        else
            EXPECT_EQ(warmCells(), 0);
    }
}

// Both particles are removed in this update, yet their positions still set the area. Its left edge
// is 1 rather than 0, which keeps the border column out of the smoothing.
TEST_F(ExplosionEngineTest, ParticlesLeavingTheMapStillWidenTheArea) {
    place(0, 0, 120);
    place(1, 319, 5);
    EXPECT_TRUE(updateExplosionEffect());
    EXPECT_EQ(activeParticles(), 0);
    EXPECT_EQ(warmCells(), 0);
    expectArea(1, 5, 120, 319);
}

// Heat in the three cells under (10, 10); nothing earlier in the pass warms up, so (10, 10)
// sees exactly their sum.
TEST_F(ExplosionEngineTest, SmoothedHeatOverFourLosesFourAndTheRestGoesCold) {
    struct Case {
        uint8_t left, middle, right;
        uint8_t cell;
        bool finished;
    };
    // The results fit a sum divided by eight in whole numbers: 39 / 8 = 4 is not over four and
    // goes cold, while 40 / 8 = 5 leaves 5 - 4 = 1. That single unit of heat is enough to keep the
    // explosion going.
    const Case cases[] = {{13, 13, 13, 0, true}, {13, 13, 14, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left + c.middle + c.right);
        initExplosionEffect(160, 120, 0, 0);
        openWholeMap();
        heatCell(9, 11) = c.left;
        heatCell(10, 11) = c.middle;
        heatCell(11, 11) = c.right;
        EXPECT_EQ(updateExplosionEffect(), c.finished);
        EXPECT_EQ(explosionGoing, !c.finished);
        EXPECT_EQ(heatCell(10, 10), c.cell);
    }
}

// The map's outer rows and columns are cleared before smoothing, so heat there warms nothing.
TEST_F(ExplosionEngineTest, HeatOnTheMapsBorderIsClearedBeforeItSpreads) {
    struct Case {
        int x, y;  // the first of five hot cells along the border
        int stepX, stepY;
    };
    const Case cases[] = {{48, 0, 1, 0},   {48, 239, 1, 0}, {0, 78, 0, 1},
                          {319, 78, 0, 1}, {0, 0, 1, 0},    {319, 235, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        initExplosionEffect(160, 120, 0, 0);
        openWholeMap();
        // An inner cell beside three of these would get 600 / 8 - 4 = 71, so heat left on the
        // border would show up in the count.
        for (int d = 0; d < 5; ++d) heatCell(c.x + d * c.stepX, c.y + d * c.stepY) = 200;
        EXPECT_TRUE(updateExplosionEffect());
        EXPECT_EQ(warmCells(), 0);
    }
}

// The pass runs from the top row down and writes into the map it reads. Row 6 is done before row 7
// warms up and stays cold, whereas row 10 already reads the new heat in row 9.
TEST_F(ExplosionEngineTest, SmoothingInPlaceCarriesHeatFurtherDownThanUp) {
    openWholeMap();
    for (int x = 5; x <= 15; ++x) heatCell(x, 8) = 200;
    EXPECT_FALSE(updateExplosionEffect());
    EXPECT_GT(heatCell(10, 10), 0);
    EXPECT_EQ(heatCell(10, 6), 0);
}

// The area spans the particle centres, 100 up to but not including 110. The second particle's
// stamp therefore keeps its full 254, and the paint stays within a 10 by 10 square.
TEST_F(ExplosionEngineTest, HeatOutsideTheAreaIsNeitherCooledNorDrawn) {
    place(0, 100, 100);
    place(1, 110, 110);
    for (int x = 49; x <= 51; ++x)
        for (int y = 49; y <= 51; ++y) heatCell(x, y) = 200;
    EXPECT_FALSE(updateExplosionEffect());
    expectArea(100, 100, 110, 110);
    EXPECT_EQ(heatCell(50, 50), 200);
    EXPECT_EQ(heatCell(110, 110), START_HEAT);
    EXPECT_EQ(heatCell(111, 110), START_HEAT);

    renderExplosionEffect();
    EXPECT_GT(changedIn(100, 100, 10, 10), 0);
    EXPECT_EQ(changed(), changedIn(100, 100, 10, 10));
}

TEST_F(ExplosionEngineTest, RenderPaintsWarmCellsOverTheFrameAndLeavesColdOnes) {
    openWholeMap();
    for (int x = 30; x < 40; ++x)
        for (int y = 50; y < 60; ++y) heatCell(x, y) = static_cast<uint8_t>(100 + 10 * (x - 30));
    heatCell(200, 200) = 255;
    ASSERT_FALSE(updateExplosionEffect());
    // The frame is filled after the update, so a pixel that still holds INK was left alone by the
    // rendering.
    fillFrame(INK);
    renderExplosionEffect();
    int painted = 0;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            const uint8_t v = heatCell(x, y);
            const uint16_t expected =
                v == 0 ? INK : r5g6b5(palette[v].r, palette[v].g, palette[v].b);
            ASSERT_EQ(at(x, y), expected) << x << ", " << y;
            painted += v != 0;
        }
    // The warm block starts with 100 cells, so this shows that heat has spread and that the
    // comparison covered painted pixels as well as cold ones.
    EXPECT_GT(painted, 100);
}

// Particles stamp for at most 128 updates, and their last faint stamps may cool away sooner.
TEST_F(ExplosionEngineTest, BossExplosionBurnsOutAndThenDrawsNothing) {
    initExplosionEffect(160, 120, 500, 0);
    int updates = 0;
    int framesDrawn = 0;
    bool finished = false;
    // The limit of 200 ends the test with a failure, not an endless loop, if the heat never dies
    // out.
    while (!finished && updates < 200) {
        finished = updateExplosionEffect();
        ++updates;
        // Clearing before each render makes changed() count this frame's paint alone.
        clear();
        renderExplosionEffect();
        framesDrawn += changed() > 0;
    }
    EXPECT_TRUE(finished);
    EXPECT_LE(updates, 129);
    // Each update except the last leaves something to draw; the last one finds no heat and ends
    // the explosion.
    EXPECT_EQ(framesDrawn, updates - 1);
    EXPECT_FALSE(explosionGoing);
}

}  // namespace
