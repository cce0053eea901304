/*
 * Sets the game's globals, calls one drawing function and checks the pixels it left in the frame.
 * Where the whole picture matters, the expected one is drawn inside pictureOf and showsExactly
 * compares the two; elsewhere single pixels or bands of rows are read. The battle report is driven
 * frame by frame: its box size lives in the BattleReport and its clock in G_gpTimer, so a test has
 * to run the frames in order and count them from the report's start.
 */
#include <gtest/gtest.h>

#include <set>

#include "bosses/boss_enemy.h"
#include "platform/draw.h"
#include "shell/battle_report.h"
#include "shell/hud.h"
#include "shell/services/input.h"
#include "tests/game_fixture.h"

namespace {

constexpr int L = 0;  // light
constexpr int S = 1;  // shadow

class HudTest : public GameTest {
protected:
    // The colour of power line m of slot s, read at its right end: the lines narrow to the left
    // towards the top and are short at the bottom.
    uint16_t gaugeLine(int s, int m) const {
        static const int rightEnd[10] = {2, 5, 8, 10, 10, 10, 10, 10, 10, 10};
        return at(5 + rightEnd[m], 50 + 14 * s - m);
    }
};

TEST_F(HudTest, FullGaugeBlinksBetweenPolarityColourAndWhite) {
    struct Case {
        bool polarity;
        uint16_t colour;
    };
    static_assert(LIGHT_GAUGE == 0x03FF && SHADOW_GAUGE == 0xF800,
                  "cyan for light, red for shadow");
    for (const Case& c : {Case{LIGHT, LIGHT_GAUGE}, Case{SHADOW, SHADOW_GAUGE}}) {
        SCOPED_TRACE(c.polarity ? "shadow" : "light");
        ship().polarity = c.polarity;
        G_power = POWER_CEILING;
        drawPowerGauge(true);
        for (int s = 0; s < 12; ++s) EXPECT_EQ(gaugeLine(s, 9), c.colour) << s;
        drawPowerGauge(false);
        for (int s = 0; s < 12; ++s) EXPECT_EQ(gaugeLine(s, 9), COLOUR_WHITE) << s;
    }
}

TEST_F(HudTest, EmptyGaugeIsTwelveSlotFramesDownTheLeftEdge) {
    G_power = 0;
    drawPowerGauge(true);
    EXPECT_TRUE(showsExactly(pictureOf([] {
        for (int s = 0; s < 12; ++s) drawSprite(image_entries[IMAGE_POWERSLOT], 5, 40 + 14 * s);
    })));
}

// inChainCount decides how many entries of colours become icons, 18 pixels apart: with {L, S, L}
// and a count of 2 the third colour is not drawn. A boss fight hides the icons even with a count
// of 2, and puts the clock at row 8 in place of the chain at row 32.
TEST_F(HudTest, ScoreLineShowsTheChainOrTheFightClock) {
    struct Case {
        const char* what;
        bool fightingBoss;
        int inChainCount;
        int colours[3];
        std::vector<std::pair<int, int>> icons;  // image id, x
    };
    const Case cases[] = {
        {"no kill yet", false, 0, {L, L, L}, {}},
        {"light then shadow",
         false,
         2,
         {L, S, L},
         {{IMAGE_CHAIN_HIT_LIGHT, 0}, {IMAGE_CHAIN_HIT_SHADOW, 18}}},
        {"a whole chain",
         false,
         3,
         {S, S, S},
         {{IMAGE_CHAIN_HIT_SHADOW, 0}, {IMAGE_CHAIN_HIT_SHADOW, 18}, {IMAGE_CHAIN_HIT_SHADOW, 36}}},
        {"boss fight", true, 2, {L, L, L}, {}},
    };
    G_score = 1234;
    G_chainStatus = 7;
    Level::be->timeout = 42;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear();
        Level::fightingBoss = c.fightingBoss;
        G_inChainCount = c.inChainCount;
        drawScoreLine(c.colours);
        EXPECT_TRUE(showsExactly(pictureOf([&c] {
            whiteText(0, 0, "Score : 1234");
            whiteText(0, c.fightingBoss ? 8 : 32, c.fightingBoss ? "Time : 42" : "CH 7");
            for (const auto& [id, x] : c.icons) drawSprite(image_entries[id], x, 12);
        })));
    }
    // The last case leaves this shared flag set, so it is put back for whatever runs next.
    Level::fightingBoss = false;
}

// The ship in play is not counted, so 4 lives show x3. At 0 lives the number stays at x0 instead
// of going below zero.
TEST_F(HudTest, LivesShowTheShipsInReserve) {
    struct Case {
        int lives;
        const char* shown;
    };
    for (const Case& c : {Case{4, "x3"}, Case{2, "x1"}, Case{1, "x0"}, Case{0, "x0"}}) {
        SCOPED_TRACE(c.lives);
        clear();
        ship().setLives(c.lives);
        drawLives();
        EXPECT_TRUE(showsExactly(pictureOf([&c] {
            drawSprite(image_entries[IMAGE_LIVES], 0, 224);
            whiteText(15, 226, c.shown);
        })));
    }
}

// Slots hold ten units and fill from the lowest, slot 11, upwards: 35 is slots 11, 10 and 9 plus
// five lines of slot 8. Passing false turns full slots white while the partly filled one keeps its
// polarity colour. No polarity is set here, so the test counts on the ship starting as light.
TEST_F(HudTest, ThirtyFiveUnitsFillThreeSlotsAndFiveLines) {
    G_power = 35;
    drawPowerGauge(false);
    for (int s : {11, 10, 9})
        for (int m = 0; m < 10; ++m) EXPECT_EQ(gaugeLine(s, m), COLOUR_WHITE) << s << " " << m;
    for (int m = 0; m < 5; ++m) EXPECT_EQ(gaugeLine(8, m), LIGHT_GAUGE) << "partly filled slot";
    for (int m = 5; m < 10; ++m) EXPECT_NE(gaugeLine(8, m), LIGHT_GAUGE) << m;
    for (int s = 0; s < 8; ++s) EXPECT_NE(gaugeLine(s, 0), LIGHT_GAUGE) << "empty slot " << s;
    // The bottom unit is the short line of columns 6 and 7 only.
    EXPECT_EQ(at(6, 50 + 14 * 11), COLOUR_WHITE);
    EXPECT_EQ(at(7, 50 + 14 * 11), COLOUR_WHITE);
}

class ReportTest : public GameTest {
protected:
    BattleReport report;

    // The clock moves before the drawing, so with the box open and the timer at 0, the nth call
    // draws with the timer at n.
    void frameOfReport(int actionBits = 0) {
        G_gpTimer += 1;
        drawBattleReport(&report, actionBits);
    }
    std::set<int> inkedRows() const {
        std::set<int> rows;
        for (int y = 0; y < SCREEN_H; ++y)
            if (changedIn(0, y, SCREEN_W, 1)) rows.insert(y);
        return rows;
    }
};

// The height takes 120 frames at one per frame, then the width takes 80 frames at two per frame,
// which makes 200. Both fields are half sizes, measured from the middle of the screen.
TEST_F(ReportTest, BoxOpensOverTwoHundredFramesThenTheLinesComeInOnTime) {
    Level::phase = PHASE_BATTLE_REPORT;
    for (int i = 0; i < 200; ++i) frameOfReport();
    EXPECT_EQ(report.reportH, 120);
    EXPECT_EQ(report.reportW, 160);
    EXPECT_EQ(G_gpTimer, 0) << "the report's clock starts once the box is open";
    struct Moment {
        int frames;
        std::set<int> textTops;
    };
    const Moment moments[] = {
        {64, {16}},
        {65, {16, 40, 56}},
        {129, {16, 40, 56, 72, 88, 104, 120, 136}},
    };
    int shown = 0;
    for (const Moment& moment : moments) {
        while (shown < moment.frames) {
            frameOfReport();
            ++shown;
        }
        std::set<int> expected;
        for (int top : moment.textTops)
            for (int row = top; row < top + 8; ++row) expected.insert(row);
        // Glyphs may leave some of their eight rows blank, so the rows are not compared for
        // equality: no ink may lie outside the expected lines, and each expected line must have
        // some.
        for (int row : inkedRows()) EXPECT_TRUE(expected.count(row)) << "row " << row;
        for (int top : moment.textTops) EXPECT_GT(changedIn(0, top, SCREEN_W, 8), 0) << top;
    }
}

// The black box grows over whatever the frame holds: a line to the full height, then wider.
TEST_F(ReportTest, BoxGrowsAPixelTallerEachWayThenTwoPixelsWiderEachWay) {
    struct Step {
        int frames;  // since the report began
        int x, y, w, h;
    };
    // At frame 121 reportW is 2, so the box spans columns 158 to 162, five wide with the middle
    // one. At frame 200 it would be 321 wide and is cut to the screen's 320.
    const Step steps[] = {
        {1, 160, 119, 1, 2},   {60, 160, 60, 1, 120},   {120, 160, 0, 1, 240},
        {121, 158, 0, 5, 240}, {150, 100, 0, 121, 240}, {199, 2, 0, 317, 240},
        {200, 0, 0, 320, 240},
    };
    Level::phase = PHASE_BATTLE_REPORT;
    int shown = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.frames);
        while (shown < step.frames) {
            // Refilling before each frame means the rectangle found is what the last call painted
            // by itself, not the sum of earlier ones.
            std::fill(frame.begin(), frame.end(), INK);
            frameOfReport();
            ++shown;
        }
        expectOnlyRect(step.x, step.y, step.w, step.h, COLOUR_BLACK, INK);
    }
}

// The report with all its lines, each centred on its row.
TEST_F(ReportTest, LinesAreCentredOnTheirRows) {
    struct Case {
        int timeout;  // seconds left when the boss fell
        int scoreBefore;
        int maxChain;
        bool fired;
        const char* bonus;
        const char* score;
        const char* chains;
    };
    const Case cases[] = {
        {37, 5000, 4, false, "370000", "375000", "Max 4 chains"},
        {0, 12345, 12, true, "0", "12345", "Max 12 chains"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bonus);
        // Starts with the box fully open, which skips the 200 opening frames; the bonus is 10000
        // for each second left.
        report = BattleReport{120, 160, c.timeout * 10000};
        Level::be->timeout = c.timeout;
        G_score = c.scoreBefore;
        G_maxChain = c.maxChain;
        G_hasFiredOnce = c.fired;
        Level::phase = PHASE_BATTLE_REPORT;
        // The case before left the clock at 129, which would bring the lines in too early.
        G_gpTimer = 0;
        for (int i = 0; i < 129; ++i) frameOfReport();
        EXPECT_TRUE(showsExactly(pictureOf([&c] {
            centredWhiteText(16, "BATTLE REPORT");
            centredWhiteText(40, "Boss destroy bonus");
            centredWhiteText(56, c.bonus);
            centredWhiteText(72, "Score (this chapter)");
            centredWhiteText(88, c.score);
            centredWhiteText(104, c.chains);
            centredWhiteText(120, "Grade");
            if (!c.fired) centredWhiteText(136, "Dot eater !");
        })));
        // The bonus is added once over the 129 frames, not once per frame: 5000 + 370000 = 375000.
        EXPECT_EQ(G_score, c.scoreBefore + c.timeout * 10000);
    }
}

TEST_F(ReportTest, FireIsAcceptedFromTheHundredAndNinetyThirdFrameAndPaysTheBonusOnce) {
    report.reportH = 120;
    report.reportW = 160;
    report.bossBonus = 30000;
    G_hasFiredOnce = true;
    G_maxChain = 4;
    Level::phase = PHASE_BATTLE_REPORT;
    G_gpTimer = 0;
    // Fire is held from the first frame, so this shows that early presses are ignored and not
    // stored up. The bonus is already paid by now, and the frame that leaves the report must not
    // pay it again.
    for (int i = 0; i < 192; ++i) frameOfReport(ACTION_FIRE);
    EXPECT_EQ(Level::phase, PHASE_BATTLE_REPORT);
    EXPECT_EQ(G_score, 30000);
    EXPECT_EQ(changedIn(0, 136, SCREEN_W, 8), 0) << "no dot eater line after firing";
    frameOfReport(ACTION_FIRE);
    EXPECT_EQ(Level::phase, PHASE_SCRIPT);
    EXPECT_EQ(G_maxChain, 0);
    EXPECT_EQ(G_score, 30000);
}

}  // namespace
