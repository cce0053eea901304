/*
 * Drives the first boss frame by frame and checks its entrance, the attacks of its three patterns,
 * the changes between them, its drawing, its hit boxes and the point that fragments aim at. A test
 * either plays the intro or puts the boss straight into a fight, sets its clock and runs the one
 * frame of interest. Expected positions are worked out here from the joint table and the tilt,
 * then compared with the bullets and the draw queue. Positions have 256 steps to a pixel and
 * angles 256 to a turn, with 0 to the right and 64 straight down. The streams of the second
 * pattern live in a global that outlasts a fight, so the fixture resets and restores it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "bosses/boss1.h"
#include "tests/boss_fixture.h"

namespace {

// The middle position: with the half sizes below, the body covers x 104 to 216 and y 0 to 92.
constexpr Fixed HOME_X = 160 * 256;
constexpr Fixed HOME_Y = 46 * 256;
constexpr int CAP = 2000;  // frames: far more than any stage of the fight needs
constexpr int BODY_HALF_W = 56;
constexpr int BODY_HALF_H = 46;

// Rows of the joint table: the pivot in the part's image, the joint point in the body's.
struct JointRow {
    // The pivot is the point of the part's image that is laid on the joint point. For LEFT_ARM at
    // the middle and untilted the joint is at (104 + 38, 0 + 22) = (142, 22), and the image's
    // corner at (142 - 11, 22 - 4) = (131, 18).
    int pivotX, pivotY, jointX, jointY;
};
constexpr JointRow LEFT_ARM = {11, 4, 38, 22};
constexpr JointRow RIGHT_ARM_FIRST = {11, 8, 74, 22};
constexpr JointRow LEFT_STUMP = {22, 8, 38, 23};
constexpr JointRow RIGHT_ARM = {24, 22, 73, 23};

// The sway of the first two patterns at the frame counter t: the step of x and the tilt.
Fixed swayStep(int t) {
    // Halving t makes a full sway last 512 frames. At t = 0 the step is -128, half a pixel to the
    // left.
    return -(fixcos(t / 2) / 2);
}
int tiltAt(int t) {
    // The cosine shifted by a quarter turn is a sine: 0 at t = 0, 12 at 128, 0 at 256 and -12 at
    // 384, with the fraction lost in between.
    return fixmul(12, fixcos(t / 2 - 64));
}

class Boss1Test : public BossTest {
protected:
    Boss1Streams savedStreams = {};

    void SetUp() override {
        BossTest::SetUp();
        // Taken before the reset, so that TearDown gives other tests the streams as they were.
        savedStreams = G_boss1Streams;
        G_boss1Streams = BOSS1_STREAMS_AT_START;
        start(0);
    }
    void TearDown() override {
        G_boss1Streams = savedStreams;
        BossTest::TearDown();
    }

    // Frames until the boss fights, this one included; CAP if it never does.
    int framesUntilFighting() {
        int n = 0;
        // The cap turns a fight that never starts into a failed check instead of an endless loop.
        while (!boss().fighting && n < CAP) {
            frame();
            ++n;
        }
        return n;
    }
    // The fight proper of a pattern, at the middle of the screen, the clock not yet due.
    void fightingAtHome(int pattern, int HP) {
        BossEnemy& b = boss();
        b.bodyImage = 0;
        b.camRel = 2;
        b.x = HOME_X;
        b.y = HOME_Y;
        b.currentPattern = b.lastPattern = pattern;
        b.HP = HP;
        b.fighting = b.introStarted = true;
        // Far enough ahead that the clock does not change the pattern during a test.
        timer_load(1, 1000);
    }
    // The intro into a pattern, as the fight callback leaves it.
    void enteringAt(int pattern, Fixed x, Fixed y) {
        // 1900 is the first pattern's value. It stays in place on purpose for the later patterns,
        // so a test can see the intro replace it with 1600 or 1200.
        fightingAtHome(pattern, 1900);
        boss().x = x;
        boss().y = y;
        boss().fighting = boss().introStarted = false;
    }
    static int activeParticles() {
        int count = 0;
        for (ExpParticle* particle : explosionArray) count += particle->isActive();
        return count;
    }
    // Compares whole pixels: HOME_X + 10 still counts as the middle, while HOME_X - 10 is already
    // pixel 159.
    bool home() { return toPixels(boss().x) == 160 && toPixels(boss().y) == 46; }
    // The row's joint point on the body where the boss stands, turned with the body about its
    // centre.
    Rect turnedJoint(const JointRow& row) {
        const int cx = toPixels(boss().x), cy = toPixels(boss().y);
        // Taking off half the body's size turns a point of the body's image into a point on the
        // screen, which is then turned about the body's centre.
        Rect p = {};
        rotate(cx - BODY_HALF_W + row.jointX, cy - BODY_HALF_H + row.jointY, cx, cy, boss().angle,
               &p);
        return p;
    }
    // The point (dx, dy) from a joint point, turned about it with the body.
    Rect fromJoint(const Rect& joint, int dx, int dy) {
        Rect p = {};
        rotate(joint.x + dx, joint.y + dy, joint.x, joint.y, boss().angle, &p);
        return p;
    }

    // Leaves out enemies that are already killed but still active. The pointers lead into the
    // enemy pool itself, so they are meant for use before further frames change it.
    std::vector<Enemy*> enemiesWithImage(int imageId) {
        std::vector<Enemy*> found;
        for (Enemy& e : enemies().data)
            if (e.isActive() && !e.killed && e.img == image_entries[imageId]) found.push_back(&e);
        return found;
    }
    // The bullet's step is that of its heading at 2 pixels a frame.
    static void expectHeading(const Bullet& b, int heading) {
        // The cosine of heading - 64 is the sine of heading, so heading 64 gives the step (0,
        // 512), straight down. The same fixed-point calls are used as an exact match is wanted.
        EXPECT_EQ(b.dx, fixmul(fixcos(heading), 512)) << "heading " << heading;
        EXPECT_EQ(b.dy, fixmul(fixcos(heading - 64), 512)) << "heading " << heading;
    }
};

TEST_F(Boss1Test, EntranceDescendsPausesAndSwingsTheArm) {
    // The boss comes down from y -46 to 46 at half a pixel a frame: 92 * 2 = 184 frames. It then
    // waits 64 frames, to 248. From 249 the arm turns one unit every second frame, from -32 to 0
    // at 311, and the fight begins on 312.
    const struct {
        int frame;
        Fixed y;
        int wait;
        int armTurn;
        bool fighting;
    } checkpoints[] = {
        {1, -11776 + 128, 0, -32, false}, {183, HOME_Y - 128, 0, -32, false},
        {184, HOME_Y, 0, -32, false},     {248, HOME_Y, 64, -32, false},
        {249, HOME_Y, 64, -31, false},    {250, HOME_Y, 64, -31, false},
        {311, HOME_Y, 64, 0, false},      {312, HOME_Y, 0, 0, true},
    };
    int done = 0;
    for (const auto& c : checkpoints) {
        // The count carries over between checkpoints, so only the missing frames are run.
        for (; done < c.frame; ++done) frame();
        EXPECT_EQ(boss().y, c.y) << "frame " << c.frame;
        EXPECT_EQ(boss().getInternal(31), c.wait) << "frame " << c.frame;
        EXPECT_EQ(boss().getInternal(1), c.armTurn) << "frame " << c.frame;
        EXPECT_EQ(boss().fighting, c.fighting) << "frame " << c.frame;
        EXPECT_EQ(boss().HP, 1900) << "frame " << c.frame;
    }
    EXPECT_EQ(boss().maxHP, 1900);
    EXPECT_EQ(boss().x, HOME_X);
    EXPECT_EQ(boss().currentPattern, 0);
    EXPECT_EQ(boss().lastPattern, 0);
}

TEST_F(Boss1Test, FightStartsWithTwoShadowEscortsAndAFanEightFramesLater) {
    ASSERT_EQ(framesUntilFighting(), 312);
    const std::vector<Enemy*> escorts = enemiesWithImage(98);
    ASSERT_EQ(escorts.size(), 2u);
    // 20 pixels in from either side of a screen 320 wide, and 20 above its top.
    const Fixed xs[] = {toFixed(20), toFixed(300)};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(escorts[i]->x, xs[i]);
        EXPECT_EQ(escorts[i]->y, toFixed(-20));
        EXPECT_EQ(escorts[i]->HP, 100);
        EXPECT_EQ(escorts[i]->waveIndex, i);
        EXPECT_TRUE(escorts[i]->polarity);
    }
    for (int n = 1; n < 8; ++n) {
        frame();
        ASSERT_EQ(pool().bulletCount, 0) << "frame " << n;
    }
    frame();
    ASSERT_EQ(pool().bulletCount, 3);
    // Centred on straight down, 32 units apart.
    const int headings[] = {96, 64, 32};
    for (int i = 0; i < 3; ++i) {
        const Bullet& b = pool().data[i];
        expectHeading(b, headings[i]);
        EXPECT_EQ(toPixels(b.y), 22 + 89) << "from the muzzle, the arm's length below its joint";
        EXPECT_FALSE(b.polarity);
        EXPECT_TRUE(b.hurtPlayer);
    }
}

// Every fan leaves the muzzle 89 px below the left arm's joint, all turned with the tilt, which
// is 0 about clocks 0 and 256, most to the left (positive) about 128 and to the right about 384.
TEST_F(Boss1Test, FansAlternateWideAndNarrow) {
    // The frame counter is set before the frame, so 7 is the eighth frame of a fight, the one that
    // fires in the test above. The chosen clocks give both fan widths without tilt and with tilt
    // to either side, and one frame without a shot.
    const struct {
        int clock;  // before the frame
        std::vector<int> headings;
        int tiltSign;
    } cases[] = {{7, {96, 64, 32}, 0},   {255, {80, 48}, 0},     {3, {}, 0},
                 {127, {80, 48}, 1},     {135, {96, 64, 32}, 1}, {383, {80, 48}, -1},
                 {391, {96, 64, 32}, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clock " << c.clock);
        // The cases share one pool, so the bullets of the case before must go before counting.
        pool().clear();
        fightingAtHome(0, 1900);
        boss().setInternal(0, c.clock);
        frame();
        // The frame uses the counter as it stood before it, for the tilt as well as the step.
        const int tilt = tiltAt(c.clock);
        EXPECT_EQ(boss().angle, tilt);
        EXPECT_EQ((tilt > 0) - (tilt < 0), c.tiltSign);
        EXPECT_EQ(boss().x, HOME_X + swayStep(c.clock));
        const Rect muzzle = fromJoint(turnedJoint(LEFT_ARM), 0, 89);
        ASSERT_EQ(pool().bulletCount, static_cast<int>(c.headings.size()));
        for (size_t i = 0; i < c.headings.size(); ++i) {
            const Bullet& b = pool().data[i];
            // A positive tilt lowers the heading: with a tilt of 12, the shot at 64 leaves at 52.
            expectHeading(b, c.headings[i] - tilt);
            EXPECT_EQ(b.x, toFixed(muzzle.x)) << i;
            EXPECT_EQ(b.y, toFixed(muzzle.y)) << i;
        }
    }
}

// The armed right arm fires from its image's centre, turned about its joint with the tilt, and
// every stream turns with it.
TEST_F(Boss1Test, TiltedStreamsLeaveTheArmsTurnedCentre) {
    // One clock just past the largest positive tilt and one just before the largest negative.
    for (const int clock : {131, 383}) {
        SCOPED_TRACE(testing::Message() << "clock " << clock);
        pool().clear();
        // A volley changes the stream state, so without this the second clock would start from
        // what the first left.
        G_boss1Streams = BOSS1_STREAMS_AT_START;
        fightingAtHome(1, 1600);
        boss().setInternal(0, clock);
        frame();
        const int tilt = tiltAt(clock);
        ASSERT_NE(tilt, 0);
        EXPECT_EQ(boss().angle, tilt);
        EXPECT_EQ(boss().x, HOME_X + swayStep(clock));
        // The centre is at (39, 39) in the arm's image and the pivot at (24, 22), so the muzzle
        // lies (15, 17) from the joint before turning.
        const Rect muzzle =
            fromJoint(turnedJoint(RIGHT_ARM), 39 - RIGHT_ARM.pivotX, 39 - RIGHT_ARM.pivotY);
        ASSERT_EQ(pool().bulletCount, 8) << "streams 1 and 2 fire";
        for (int i = 0; i < 8; ++i) {
            const Bullet& b = pool().data[i];
            const int stream = 1 + i / 4;
            // Four shots to a stream, 21 apart, and each stream 6 further round than the one
            // before: stream 1 starts at 22 and stream 2 at 28.
            expectHeading(b, 6 * stream + 16 + 21 * (i % 4) - tilt);
            EXPECT_EQ(b.x, toFixed(muzzle.x)) << i;
            EXPECT_EQ(b.y, toFixed(muzzle.y)) << i;
        }
    }
}

// Each part's pivot is queued on its joint point turned about the body's centre, and the part
// and the body turn with the tilt.
TEST_F(Boss1Test, TiltedBodyHangsItsPartsFromTurnedJoints) {
    const struct {
        int pattern;
        int HP;
        int clock;
        JointRow parts[2];  // in queue order, after the body
    } cases[] = {{0, 1900, 135, {RIGHT_ARM_FIRST, LEFT_ARM}},
                 {0, 1900, 391, {RIGHT_ARM_FIRST, LEFT_ARM}},
                 {1, 1600, 135, {LEFT_STUMP, RIGHT_ARM}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " clock " << c.clock);
        fightingAtHome(c.pattern, c.HP);
        boss().setInternal(0, c.clock);
        // Gives the body the angle the frame before would have left, since it is queued before the
        // new tilt is worked out while the parts are queued after it.
        boss().angle = tiltAt(c.clock - 1);
        boss().handle();
        const int tilt = tiltAt(c.clock);
        ASSERT_NE(tilt, 0);
        ASSERT_EQ(DC->count, 3);
        EXPECT_EQ(DC->candidates[0].angle, tiltAt(c.clock - 1)) << "queued before the sway";
        for (int i = 0; i < 2; ++i) {
            const DrawingCandidate& part = DC->candidates[1 + i];
            const Rect joint = turnedJoint(c.parts[i]);
            EXPECT_EQ(part.pos.x, joint.x) << i;
            EXPECT_EQ(part.pos.y, joint.y) << i;
            EXPECT_EQ(part.centre.x, c.parts[i].pivotX) << i;
            EXPECT_EQ(part.centre.y, c.parts[i].pivotY) << i;
            EXPECT_EQ(part.angle, tilt) << i;
        }
        // The queue is emptied by hand, or the next case would add to these three entries.
        DC->count = 0;
    }
}

TEST_F(Boss1Test, StreamsStartOutOfStepAndKeepTheirStateOverFights) {
    fightingAtHome(1, 1600);
    boss().setInternal(0, 5);
    frame();
    ASSERT_EQ(pool().bulletCount, 8) << "streams 1 and 2 fire, stream 0 rests";
    // Stream 1 is the first four, stream 2 the last four, each in firing order.
    const int headings[] = {22, 43, 64, 85, 28, 49, 70, 91};
    for (int i = 0; i < 8; ++i) {
        expectHeading(pool().data[i], headings[i]);
        EXPECT_TRUE(pool().data[i].polarity);
    }
    for (int n = 0; n < 6; ++n) frame();
    // Seven frames in all give four volleys of four: two on the first frame and two more in the
    // six after it.
    EXPECT_EQ(pool().bulletCount, 16);
    const Boss1Streams expected = {{0, 4, 2}, {true, false, true}};
    for (int k = 0; k < BOSS1_STREAMS; ++k) {
        EXPECT_EQ(G_boss1Streams.bulletFired[k], expected.bulletFired[k]) << k;
        EXPECT_EQ(G_boss1Streams.canFire[k], expected.canFire[k]) << k;
    }
    // A new fight carries on from the streams as they are, so the values stay 4 and false instead
    // of returning to their starting state.
    start(0);
    EXPECT_EQ(G_boss1Streams.bulletFired[1], 4);
    EXPECT_FALSE(G_boss1Streams.canFire[1]);
}

TEST_F(Boss1Test, ClockDrivenChangeResetsTheHitPointsAfterTheTransition) {
    ASSERT_EQ(framesUntilFighting(), 312);
    // Away from both 1900 and 1600, so the value checked at the end must have been set by the
    // intro.
    boss().HP = 1850;
    // With the clock run out, the first frame only counts the timeout down from 81 to 80; the
    // change of pattern comes on the second.
    boss().timeout = 81;
    timer_load(1, 0);
    frame();
    EXPECT_EQ(boss().timeout, 80);
    EXPECT_TRUE(boss().fighting);
    frame();
    // Both flags are cleared, so the boss goes through an intro again before the new pattern
    // fights.
    EXPECT_FALSE(boss().fighting || boss().introStarted);
    EXPECT_EQ(boss().currentPattern, 1);
    EXPECT_EQ(boss().lastPattern, 1);
    EXPECT_EQ(activeEnemies(), 0) << "the escorts are destroyed";
    EXPECT_EQ(pool().bulletCount, 0);
    frame();
    EXPECT_EQ(activeParticles(), 150) << "the lost arm explodes";
    EXPECT_EQ(boss().angle, 0);
    EXPECT_LT(framesUntilFighting(), CAP);
    EXPECT_EQ(boss().HP, 1600);
    EXPECT_EQ(enemiesWithImage(97).size(), 2u) << "two light escorts";
}

TEST_F(Boss1Test, LastPatternBringsALightAndAShadowEscort) {
    enteringAt(2, HOME_X, HOME_Y);
    EXPECT_LT(framesUntilFighting(), CAP);
    EXPECT_EQ(boss().HP, 1200);
    EXPECT_EQ(enemiesWithImage(97).size(), 1u);
    EXPECT_EQ(enemiesWithImage(98).size(), 1u);
}

struct GlideCase {
    const char* what;
    Fixed x;
    Fixed y;
    // Frames until the boss is first on the middle pixel; 0 if it starts there.
    int frames;
};

class Glide : public Boss1Test, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(Glide, EndsOnTheMiddlePixelThenPausesBeforeTheFight) {
    const GlideCase& c = GetParam();
    enteringAt(1, c.x, c.y);
    int n = 0;
    // home() is asked before each frame, so a start already on the pixel costs none.
    for (; !home() && n < CAP; ++n) frame();
    EXPECT_EQ(n, c.frames) << c.what;
    // The pause takes 64 full frames without a fight, and the fight begins on the frame after.
    for (int pause = 0; pause < 64; ++pause) {
        frame();
        ASSERT_FALSE(boss().fighting) << c.what << ", pause frame " << pause;
    }
    frame();
    EXPECT_TRUE(boss().fighting) << c.what;
    EXPECT_TRUE(home()) << c.what;
    EXPECT_FALSE(explosionGoing) << c.what << ": the fire ends with the transition";
    EXPECT_EQ(activeParticles(), 0) << c.what;
}

// The counts fit a step of a 64th of the distance, rounded down. From 40 pixels it is 160, and
// after 63 frames the rest, 160, is less than a pixel. From x = 10 it is 639: after 64 frames 54
// units are missing and another full step would land on pixel 162, yet the boss must stop on 160.
// A distance of 10 gives a step of 0, where the boss must still arrive.
INSTANTIATE_TEST_SUITE_P(
    Starts, Glide,
    ::testing::Values(GlideCase{"from the right", HOME_X + toFixed(40), HOME_Y, 63},
                      GlideCase{"just left, a step of one", HOME_X - 100, HOME_Y, 100},
                      GlideCase{"a step of zero", HOME_X - 10, HOME_Y, 1},
                      GlideCase{"a step that jumps the pixel", 10, HOME_Y, 65},
                      GlideCase{"a fraction too high", HOME_X, HOME_Y - 10, 1},
                      GlideCase{"already on the pixel", HOME_X + 10, HOME_Y, 0}));

struct HitCase {
    const char* what;
    int pattern;
    Fixed x;
    Fixed y;
    bool polarity;
    // damage is what the shot carries and result is what the collision callback returns, 0 for a
    // miss.
    int damage;
    int result;
    int score;
    // Has a default so that the untilted rows can leave it out.
    int tilt = 0;
};

class Boss1Hit : public Boss1Test, public ::testing::WithParamInterface<HitCase> {};

// At the middle and untilted: the left arm's box is x 131-150, y 18-107; the right arm's
// x 153-232, y 1-80; the body's x 104-216, y 0-92. Tilted by 12 the arms swing about their
// joint points (142, 22) and (177, 23): the left arm's box spans about x 130-174, the right
// arm's x 148-246; tilted by -12 the left arm's spans about x 110-154.
TEST_P(Boss1Hit, WeakPartTakesDoubleFromOnePolarity) {
    const HitCase& c = GetParam();
    fightingAtHome(c.pattern, 1900);
    boss().angle = c.tilt;
    Bullet shot;
    // The shot has no speed and the callback is called directly, without a frame, so neither the
    // shot nor the boss moves from the position under test.
    shot.activate(c.x, c.y, 0, 0, IMAGE_ENEMY_BULLET_1_LIGHT, c.polarity, false, 0);
    EXPECT_EQ(boss().ccb[c.pattern](&boss(), &shot, c.damage), c.result) << c.what;
    EXPECT_EQ(G_score, c.score) << c.what;
}

// The score follows the polarity and not the damage: a fragment of 10 returns 20 but scores 40,
// like a single shot. Box edges count as hits, and one 256th of a pixel beyond the edge misses.
// The last row hits the corner (216, 0) of the tilted body, whose box stays upright while those of
// the arms turn.
INSTANTIATE_TEST_SUITE_P(
    Parts, Boss1Hit,
    ::testing::Values(
        HitCase{"left arm, light", 0, toFixed(140), toFixed(60), LIGHT, 1, 1, 20},
        HitCase{"left arm, shadow", 0, toFixed(140), toFixed(60), SHADOW, 1, 2, 40},
        HitCase{"left arm, shadow fragment", 0, toFixed(140), toFixed(60), SHADOW, 10, 20, 40},
        HitCase{"left arm's corner", 0, toFixed(131), toFixed(18), LIGHT, 1, 1, 20},
        HitCase{"just left of the arm", 0, toFixed(130), toFixed(18), LIGHT, 1, 0, 0},
        HitCase{"body in the first pattern", 0, toFixed(200), toFixed(50), SHADOW, 1, 0, 0},
        HitCase{"right arm, light", 1, toFixed(190), toFixed(40), LIGHT, 1, 2, 40},
        HitCase{"right arm, shadow", 1, toFixed(190), toFixed(40), SHADOW, 1, 1, 20},
        HitCase{"body in the second pattern", 1, toFixed(120), toFixed(80), LIGHT, 1, 0, 0},
        HitCase{"body, shadow", 2, toFixed(200), toFixed(50), SHADOW, 1, 2, 40},
        HitCase{"body, light", 2, toFixed(200), toFixed(50), LIGHT, 1, 1, 20},
        HitCase{"body's right edge", 2, toFixed(216), toFixed(50), LIGHT, 1, 1, 20},
        HitCase{"past the body's edge", 2, toFixed(216) + 1, toFixed(50), LIGHT, 1, 0, 0},
        HitCase{"left arm tilted right", 0, toFixed(170), toFixed(60), SHADOW, 1, 2, 40, 12},
        HitCase{"left arm tilted left", 0, toFixed(115), toFixed(60), SHADOW, 1, 2, 40, -12},
        HitCase{"away from the tilted left arm", 0, toFixed(115), toFixed(60), SHADOW, 1, 0, 0, 12},
        HitCase{"right arm tilted right", 1, toFixed(240), toFixed(30), LIGHT, 1, 2, 40, 12},
        HitCase{"away from the tilted right arm", 1, toFixed(240), toFixed(30), LIGHT, 1, 0, 0,
                -12},
        HitCase{"tilted body, unturned box", 2, toFixed(216), toFixed(0), LIGHT, 1, 1, 20, 12}));

TEST_F(Boss1Test, LastPatternThrowsGrenadesPausesThenFiresHomingBullets) {
    fightingAtHome(2, 1200);
    // Six volleys of grenades, light and shadow in turn, then an empty one, then the homing
    // bullets.
    const struct {
        int grenades;
        bool shadow;
        int homings;
    } volleys[] = {{4, false, 0}, {4, true, 0}, {4, false, 0}, {4, true, 0},
                   {4, false, 0}, {4, true, 0}, {0, false, 0}, {0, false, 5}};
    // Running totals, as the grenades thrown earlier are still there when later volleys are
    // counted.
    int light = 0;
    int shadow = 0;
    for (int v = 0; v < 8; ++v) {
        // Up to the frame before the volley the totals must not have changed, which fixes the
        // moment as well as the number.
        for (int n = 0; n < 127; ++n) frame();
        ASSERT_EQ(enemiesWithImage(99).size() + enemiesWithImage(100).size(),
                  static_cast<size_t>(light + shadow))
            << "volley " << v << " comes on the 128th frame";
        frame();
        (volleys[v].shadow ? shadow : light) += volleys[v].grenades;
        EXPECT_EQ(enemiesWithImage(99).size(), static_cast<size_t>(light)) << "volley " << v;
        EXPECT_EQ(enemiesWithImage(100).size(), static_cast<size_t>(shadow)) << "volley " << v;
        EXPECT_EQ(pool().homingCount, volleys[v].homings) << "volley " << v;
    }
    const Enemy& grenade = *enemiesWithImage(99)[0];
    // 104 is the body's left edge, 160 - 56, so this is the joint point of the left stump, (38,
    // 23) in the body's image.
    EXPECT_EQ(grenade.x, toFixed(104 + 38));
    EXPECT_EQ(grenade.y, toFixed(23));
    EXPECT_TRUE(grenade.ghost);
    for (int n = 0; n < 5; ++n) {
        // Headings 0, 32, 64, 96 and 128: a half circle from right through down to left.
        EXPECT_EQ(pool().homings[n].angle, 32 * n);
        EXPECT_EQ(pool().homings[n].x, toFixed(104 + 72));
        EXPECT_FALSE(pool().homings[n].polarity);
    }
}

TEST_F(Boss1Test, OnlyTheWeakPartFlashesAndTheHitIsForgotten) {
    const struct {
        int pattern;
        int HP;
        int flashing;  // queue slot: 0 body, then the two parts
    } cases[] = {{0, 1900, 2}, {1, 1600, 2}, {2, 1200, 0}};
    // The weak part is the left arm, then the right arm, then the body. The armed arm is queued
    // last, hence slot 2 twice. The hit flag must be gone after one handle(), so a hit flashes for
    // a single frame.
    for (const auto& c : cases) {
        fightingAtHome(c.pattern, c.HP);
        boss().damaged = true;
        boss().handle();
        ASSERT_EQ(DC->count, 3);
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(DC->candidates[slot].flash, slot == c.flashing) << c.pattern << slot;
        EXPECT_FALSE(boss().damaged);
        DC->count = 0;
    }
}

TEST_F(Boss1Test, FragmentsAimAtTheWeakPart) {
    // The points aimed at are (142, 66), 44 pixels down the left arm from its joint, (177, 23),
    // the right arm's joint, and (160, 46), the body's centre. The first two fragments wait below
    // and must head up, 192; the third waits to the left and must head right, 0.
    const struct {
        int pattern;
        int x, y;  // the fragment, 100 pixels from the point aimed at
        int angle;
    } cases[] = {{0, 142, 166, 192}, {1, 177, 123, 192}, {2, 60, 46, 0}};
    for (const auto& c : cases) {
        fightingAtHome(c.pattern, 1900);
        boss().active = true;
        PowerFragment fragment;
        fragment.x = toFixed(c.x);
        fragment.y = toFixed(c.y);
        // The distance is a square, in whole pixels.
        EXPECT_EQ(boss().getDistance(&fragment), 100 * 100) << c.pattern;
        EXPECT_EQ(boss().getAngle(&fragment), c.angle) << c.pattern;
    }
    // Tilted, the point turns with the body: the fragment waits 100 pixels below it.
    for (const int pattern : {0, 1}) {
        fightingAtHome(pattern, 1900);
        boss().active = true;
        boss().angle = 12;
        const Rect point =
            pattern == 0 ? fromJoint(turnedJoint(LEFT_ARM), 0, 44) : turnedJoint(RIGHT_ARM);
        PowerFragment fragment;
        fragment.x = toFixed(point.x);
        fragment.y = toFixed(point.y + 100);
        EXPECT_EQ(boss().getDistance(&fragment), 100 * 100) << "tilted, pattern " << pattern;
        EXPECT_EQ(boss().getAngle(&fragment), 192) << "tilted, pattern " << pattern;
    }
}

}  // namespace
