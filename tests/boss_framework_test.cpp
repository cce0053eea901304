/*
 * Tests the rules shared by boss fights: what a fresh start resets, how hit points and clock
 * choose the pattern, how the bar is drawn, and when a boss counts as beaten. Most tests put the
 * boss straight into a chosen state, run one frame of its handler and read back the boss, the ship
 * or the screen. The fixture swaps the boss's callbacks for counting ones, so the outcome does not
 * depend on attacks. The table lookups, hit point sums and joint geometry are tested by calling
 * their functions directly.
 */
#include <gtest/gtest.h>

#include "bosses/boss_joints.h"
#include "platform/backend.h"
#include "tests/boss_fixture.h"

namespace {

// A boss whose fight and intro only count their calls, and which may touch the ship.
int G_fightCalls = 0;
int G_introCalls = 0;
bool G_touches = false;
// The callbacks are plain function pointers that carry no state of their own, so the counts live
// in globals, which SetUp() clears for each test.
void countFight(BossEnemy*) {
    G_fightCalls += 1;
}
void countIntro(BossEnemy*) {
    G_introCalls += 1;
}
bool touches(BossEnemy*) {
    return G_touches;
}
// Slot 1 is left null on purpose: the intro test switches to pattern 1 to show that a pattern
// without an intro is passed over.
const BossCallback countingIntros[BOSS_PATTERN_SLOTS] = {countIntro, nullptr, countIntro};
const BossPlayerCollisionCallback touching[BOSS_PATTERN_SLOTS] = {touches, touches, touches};

class FrameworkTest : public BossTest {
protected:
    void SetUp() override {
        BossTest::SetUp();
        G_fightCalls = 0;
        G_introCalls = 0;
        G_touches = false;
        start(0);
        boss().icb = countingIntros;
        boss().cb = countFight;
        boss().pccb = touching;
    }
    // Skips the intro by setting the fighting flag directly. The clock keeps the 120 seconds from
    // activation unless the test changes it.
    void fightWith(int pattern, int HP) {
        boss().currentPattern = pattern;
        boss().HP = HP;
        boss().fighting = true;
    }
    // Checks the four rightmost columns, 316 to 319, which hold the bar. ASSERT_EQ leaves only
    // this helper, so a wrong row reports its first bad pixel and the caller goes on to the next
    // row.
    void expectBarColumns(int row, uint16_t colour) {
        for (int x = 316; x < 320; ++x) ASSERT_EQ(at(x, row), colour) << "row " << row;
    }
};

// Dirties the state a fight leaves behind, then activates again and expects the starting values: a
// value that activate() forgot would leak into the next fight.
TEST_F(FrameworkTest, ActivationStartsAFreshFight) {
    BossEnemy& b = boss();
    b.setInternal(31, 63);
    b.incInternal(31);
    EXPECT_EQ(b.getInternal(31), 64);
    b.decInternal(0);
    EXPECT_EQ(b.getInternal(0), -1);
    b.currentPattern = 2;
    b.fighting = b.introStarted = b.damaged = true;
    b.angle = 40;
    b.timeout = 3;
    b.parts.push_back(&enemies().data[0]);
    b.makeHurtable();
    b.camRel = 2;  // where the first boss fights
    G_gpTimer = 500;
    // False means the 64 frames are not over, so a wait begun at frame 500 is still pending when
    // activate() runs.
    EXPECT_FALSE(b.waitFrames(64));
    b.activate(&data);
    for (int i = 0; i < BOSS_REGISTERS; ++i) EXPECT_EQ(b.getInternal(i), 0) << i;
    EXPECT_EQ(b.timeout, 120);
    EXPECT_EQ(b.getTimeout(), 120);
    EXPECT_EQ(b.HPperBar, 400);
    EXPECT_EQ(b.patternsNb, 3);
    EXPECT_EQ(b.currentPattern, 0);
    EXPECT_FALSE(b.fighting || b.introStarted || b.damaged || b.isHurtable() || b.active);
    EXPECT_EQ(b.angle, 0);
    EXPECT_TRUE(b.parts.empty());
    EXPECT_EQ(b.getCamRel(), 0);
    G_gpTimer = 0;  // the boss command starts the frame count again
    EXPECT_TRUE(b.waitFrames(0)) << "no wait of the last fight is left running";
}

// The second boss has a single pattern, so its intro slot 1 must be null, while the first boss has
// an intro even in slot 2.
TEST(BossDataTest, EachBossGetsItsRowsOfTheTables) {
    const BossData first = createBossData(0);
    const BossData second = createBossData(1);
    EXPECT_EQ(first.id, 0);
    EXPECT_EQ(first.HPperPat[2], 1200);
    EXPECT_EQ(first.timeoutPerPat[1], 80);
    EXPECT_NE(first.icb[2], nullptr);
    EXPECT_EQ(second.id, 1);
    EXPECT_EQ(second.HPperBar, 300);
    EXPECT_EQ(second.patternsNb, 1);
    EXPECT_EQ(second.timeoutPerPat[0], 120);
    EXPECT_EQ(second.icb[1], nullptr);
    EXPECT_NE(first.cb, second.cb);
}

// Both ends count: 1 to 2 gives 400 + 1200 = 1600. A start beyond the end is an empty range and
// gives 0, even when the start lies one past the last share, as in 3 to 2.
TEST(BossHPTest, SumsIncludeBothEnds) {
    const int shares[] = {300, 400, 1200};
    const struct {
        int from, to, sum;
    } cases[] = {{0, 2, 1900}, {1, 2, 1600}, {2, 2, 1200}, {3, 2, 0}, {1, 0, 0}};
    for (const auto& c : cases) EXPECT_EQ(getHPsum(shares, c.from, c.to), c.sum) << c.from;
}

struct PatternCase {
    int id;
    int HP;
    int timeout;
    int pattern;
};

class PatternChoice : public BossTest, public ::testing::WithParamInterface<PatternCase> {};

// Hit points and clock each call for a pattern and the higher number wins. With shares of 300, 400
// and 1200, the first boss enters pattern 1 at 1900 - 300 = 1600 points or at 80 seconds, and
// pattern 2 at 1200 points or 40 seconds. So 1900 points with 40 seconds left already gives
// pattern 2. Reaching a threshold exactly is enough, and negative hit points stay in the last
// pattern.
TEST_P(PatternChoice, TheLaterOfWhatHitPointsAndClockCallFor) {
    const PatternCase& c = GetParam();
    start(c.id);
    boss().HP = c.HP;
    boss().timeout = c.timeout;
    EXPECT_EQ(getPatternID(&boss()), c.pattern) << c.HP << " HP, " << c.timeout << " s";
}

INSTANTIATE_TEST_SUITE_P(Thresholds, PatternChoice,
                         ::testing::Values(PatternCase{0, 1900, 120, 0},
                                           PatternCase{0, 1601, 81, 0}, PatternCase{0, 1600, 81, 1},
                                           PatternCase{0, 1900, 80, 1}, PatternCase{0, 1201, 41, 1},
                                           PatternCase{0, 1200, 120, 2},
                                           PatternCase{0, 1900, 40, 2}, PatternCase{0, -5, 1, 2},
                                           PatternCase{1, 1200, 120, 0}, PatternCase{1, 1, 1, 0}));

struct BarCase {
    const char* what;
    int pattern;
    int HP;
    int top;  // first row of the lower colour
    uint16_t upper;
    uint16_t lower;
};

// FrameworkTest already derives from testing::Test, so the parameter comes from
// WithParamInterface; TestWithParam would bring in a second Test base.
class HPBar : public FrameworkTest, public ::testing::WithParamInterface<BarCase> {};

// The bar shows what is left of the current pattern's share, in bars of 400 points over 240 rows.
// At 1900 points pattern 0 has 1900 - 1600 = 300 left, which fill 180 rows, so the lower colour
// starts at row 60. At 1595 the share is overdrawn by 5, or 3 rows, and the start moves to 243,
// below the screen.
TEST_P(HPBar, LowerPartIsTheBarBeingUsedUp) {
    const BarCase& c = GetParam();
    // A full second on the timer keeps this frame from taking one off the fight clock.
    timer_load(1, 1000);
    fightWith(c.pattern, c.HP);
    frame();
    for (int row = 0; row < c.top && row < SCREEN_H; ++row) expectBarColumns(row, c.upper);
    for (int row = c.top; row < SCREEN_H - 1; ++row) expectBarColumns(row, c.lower);
    // The lower part stops short of the last row; only an upper part that fills the strip
    // reaches it.
    expectBarColumns(SCREEN_H - 1, c.top >= SCREEN_H ? c.upper : 0);
    EXPECT_EQ(changedIn(0, 0, 316, SCREEN_H), 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Shares, HPBar,
                         ::testing::Values(BarCase{"full first share", 0, 1900, 60, 0xF800, 0xFD20},
                                           BarCase{"exact multiple", 2, 1200, 240, 0xAFE5, 0},
                                           BarCase{"just below", 2, 1199, 1, 0xFFE0, 0xAFE5},
                                           BarCase{"last bar", 2, 200, 120, 0xF800, 0xFD20},
                                           BarCase{"share overdrawn", 0, 1595, 243, 0xF800, 0}));

// An intro frame takes hurtability away even if it was set before, and the first fighting frame
// gives it back.
TEST_F(FrameworkTest, IntroRunsUntilTheFightWithTheBossUnhurtable) {
    boss().makeHurtable();
    frame();
    EXPECT_EQ(G_introCalls, 1);
    EXPECT_FALSE(boss().isHurtable());
    EXPECT_EQ(changed(), 0) << "no bar during the intro";
    boss().currentPattern = 1;  // no intro callback for it
    frame();
    EXPECT_EQ(G_introCalls, 1);
    EXPECT_EQ(G_fightCalls, 0);
    fightWith(0, 1900);
    frame();
    EXPECT_EQ(G_fightCalls, 1);
    EXPECT_TRUE(boss().isHurtable() && boss().active);
}

TEST_F(FrameworkTest, ContactHurtsOnlyAHurtableShip) {
    const struct {
        bool shipHurtable, touching, hurt;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        // Lives and death counter are set again for each case, since a hit in one case would
        // otherwise carry over into the next.
        ship().active = c.shipHurtable;
        ship().deathCounter = 0;
        ship().setLives(3);
        G_touches = c.touching;
        fightWith(0, 1900);
        frame();
        EXPECT_EQ(ship().getLives(), c.hurt ? 2 : 3) << c.shipHurtable << c.touching;
    }
}

TEST_F(FrameworkTest, ClockCountsWallClockSeconds) {
    fightWith(0, 1900);
    frame();
    EXPECT_EQ(boss().getTimeout(), 119) << "the first fighting frame takes a second off";
    // 999 ms is one short of a second, so the clock must hold; the single millisecond after it
    // completes the second.
    backend().delay(999);
    frame();
    EXPECT_EQ(boss().getTimeout(), 119);
    backend().delay(1);
    frame();
    EXPECT_EQ(boss().getTimeout(), 118);
}

// The first frame takes the clock from 2 to 1, the second to 0. Running out sets the hit points to
// 0, so the frame reports the boss beaten although no damage was done.
TEST_F(FrameworkTest, ClockRunningOutBeatsTheBossWithNoTimeLeft) {
    fightWith(2, 1900);
    boss().timeout = 2;
    EXPECT_FALSE(frame());
    backend().delay(1000);
    EXPECT_TRUE(frame());
    EXPECT_EQ(boss().HP, 0);
    EXPECT_EQ(boss().getTimeout(), 0);
}

// 5 - 7 leaves -2, so the test for a beaten boss has to accept values below 0 as well as 0 itself.
TEST_F(FrameworkTest, DamageIsNotClamped) {
    timer_load(1, 1000);
    fightWith(2, 5);
    boss().damage(7);
    EXPECT_EQ(boss().HP, -2);
    EXPECT_TRUE(boss().damaged);
    EXPECT_TRUE(frame());
}

// The boss position is the centre of the body in fixed point, while joints come out in whole
// pixels: 160 - 112 / 2 = 104 and 46 - 92 / 2 = 0. The arm's position is its centre too, so half
// its size, 9 and 44, is added after the pivot is subtracted.
TEST_F(FrameworkTest, JointPointsMeasureFromTheBodyCentredOnTheBoss) {
    boss().bodyImage = 0;  // 112 x 92: top-left pixel at (104, 0)
    boss().x = toFixed(160);
    boss().y = toFixed(46);
    const Rect joint = *getJointPoint(&boss(), boss1_jointData, 0);
    EXPECT_EQ(joint.x, 104 + 38);
    EXPECT_EQ(joint.y, 22);
    EXPECT_EQ(joint.w, 11);
    EXPECT_EQ(joint.h, 4);
    // The 19 x 89 left arm: its pivot (11, 4) on that point.
    const Rect part = *getFullJointedPos(&boss(), 0, 1, boss1_jointData, 0);
    EXPECT_EQ(part.x, 104 + 38 - 11 + 9);
    EXPECT_EQ(part.y, 22 - 4 + 44);
}

}  // namespace
