#include <gtest/gtest.h>

#include <vector>

#include "bosses/boss1.h"
#include "tests/boss_fixture.h"

namespace {

constexpr Fixed HOME_X = 160 * 256;
constexpr Fixed HOME_Y = 46 * 256;
constexpr int CAP = 2000;  // frames: far more than any stage of the fight needs

class Boss1Test : public BossTest {
protected:
    Boss1Streams savedStreams = {};

    void SetUp() override {
        BossTest::SetUp();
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
        timer_load(1, 1000);
    }
    // The intro into a pattern, as the fight callback leaves it.
    void enteringAt(int pattern, Fixed x, Fixed y) {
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
    bool home() { return toPixels(boss().x) == 160 && toPixels(boss().y) == 46; }

    std::vector<Enemy*> enemiesWithImage(int imageId) {
        std::vector<Enemy*> found;
        for (Enemy& e : enemies().data)
            if (e.isActive() && !e.killed && e.img == image_entries[imageId]) found.push_back(&e);
        return found;
    }
    // The bullet's step is that of its heading at 2 pixels a frame.
    static void expectHeading(const Bullet& b, int heading) {
        EXPECT_EQ(b.dx, fixmul(fixcos(heading), 512)) << "heading " << heading;
        EXPECT_EQ(b.dy, fixmul(fixcos(heading - 64), 512)) << "heading " << heading;
    }
};

TEST_F(Boss1Test, EntranceDescendsPausesAndSwingsTheArm) {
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
    const int headings[] = {96, 64, 32};
    for (int i = 0; i < 3; ++i) {
        const Bullet& b = pool().data[i];
        expectHeading(b, headings[i]);
        EXPECT_EQ(toPixels(b.y), 22 + 89) << "from the muzzle, the arm's length below its joint";
        EXPECT_FALSE(b.polarity);
        EXPECT_TRUE(b.hurtPlayer);
    }
}

TEST_F(Boss1Test, FansAlternateWideAndNarrow) {
    const struct {
        int clock;  // before the frame; the tilt is 0 around both
        std::vector<int> headings;
    } cases[] = {{7, {96, 64, 32}}, {255, {80, 48}}, {3, {}}};
    for (const auto& c : cases) {
        pool().clear();
        fightingAtHome(0, 1900);
        boss().setInternal(0, c.clock);
        frame();
        EXPECT_EQ(boss().angle, 0);
        ASSERT_EQ(pool().bulletCount, static_cast<int>(c.headings.size())) << c.clock;
        for (size_t i = 0; i < c.headings.size(); ++i) expectHeading(pool().data[i], c.headings[i]);
    }
}

TEST_F(Boss1Test, StreamsStartOutOfStepAndKeepTheirStateOverFights) {
    fightingAtHome(1, 1600);
    boss().setInternal(0, 5);
    frame();
    ASSERT_EQ(pool().bulletCount, 8) << "streams 1 and 2 fire, stream 0 rests";
    const int headings[] = {22, 43, 64, 85, 28, 49, 70, 91};
    for (int i = 0; i < 8; ++i) {
        expectHeading(pool().data[i], headings[i]);
        EXPECT_TRUE(pool().data[i].polarity);
    }
    for (int n = 0; n < 6; ++n) frame();
    EXPECT_EQ(pool().bulletCount, 16);
    const Boss1Streams expected = {{0, 4, 2}, {true, false, true}};
    for (int k = 0; k < BOSS1_STREAMS; ++k) {
        EXPECT_EQ(G_boss1Streams.bulletFired[k], expected.bulletFired[k]) << k;
        EXPECT_EQ(G_boss1Streams.canFire[k], expected.canFire[k]) << k;
    }
    start(0);
    EXPECT_EQ(G_boss1Streams.bulletFired[1], 4);
    EXPECT_FALSE(G_boss1Streams.canFire[1]);
}

TEST_F(Boss1Test, ClockDrivenChangeResetsTheHitPointsAfterTheTransition) {
    ASSERT_EQ(framesUntilFighting(), 312);
    boss().HP = 1850;
    boss().timeout = 81;
    timer_load(1, 0);
    frame();
    EXPECT_EQ(boss().timeout, 80);
    EXPECT_TRUE(boss().fighting);
    frame();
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
    int frames;
};

class Glide : public Boss1Test, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(Glide, EndsOnTheMiddlePixelThenPausesBeforeTheFight) {
    const GlideCase& c = GetParam();
    enteringAt(1, c.x, c.y);
    int n = 0;
    for (; !home() && n < CAP; ++n) frame();
    EXPECT_EQ(n, c.frames) << c.what;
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
    int damage;
    int result;
    int score;
};

class Boss1Hit : public Boss1Test, public ::testing::WithParamInterface<HitCase> {};

// At the middle and untilted: the left arm's box is x 131-150, y 18-107; the right arm's
// x 153-232, y 1-80; the body's x 104-216, y 0-92.
TEST_P(Boss1Hit, WeakPartTakesDoubleFromOnePolarity) {
    const HitCase& c = GetParam();
    fightingAtHome(c.pattern, 1900);
    Bullet shot;
    shot.activate(c.x, c.y, 0, 0, IMAGE_ENEMY_BULLET_1_LIGHT, c.polarity, false, 0);
    EXPECT_EQ(boss().ccb[c.pattern](&boss(), &shot, c.damage), c.result) << c.what;
    EXPECT_EQ(G_score, c.score) << c.what;
}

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
        HitCase{"past the body's edge", 2, toFixed(216) + 1, toFixed(50), LIGHT, 1, 0, 0}));

TEST_F(Boss1Test, LastPatternThrowsGrenadesPausesThenFiresHomingBullets) {
    fightingAtHome(2, 1200);
    const struct {
        int grenades;
        bool shadow;
        int homings;
    } volleys[] = {{4, false, 0}, {4, true, 0}, {4, false, 0}, {4, true, 0},
                   {4, false, 0}, {4, true, 0}, {0, false, 0}, {0, false, 5}};
    int light = 0;
    int shadow = 0;
    for (int v = 0; v < 8; ++v) {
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
    EXPECT_EQ(grenade.x, toFixed(104 + 38));
    EXPECT_EQ(grenade.y, toFixed(23));
    EXPECT_TRUE(grenade.ghost);
    for (int n = 0; n < 5; ++n) {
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
        EXPECT_EQ(boss().getDistance(&fragment), 100 * 100) << c.pattern;
        EXPECT_EQ(boss().getAngle(&fragment), c.angle) << c.pattern;
    }
}

}  // namespace
