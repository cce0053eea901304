#include <gtest/gtest.h>

#include <set>

#include "bosses/boss_enemy.h"
#include "platform/draw.h"
#include "shell/battle_report.h"
#include "shell/hud.h"
#include "shell/services/input.h"
#include "tests/game_fixture.h"

namespace {

constexpr uint16_t LIGHT_GAUGE = 0x03FF;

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
    G_power = POWER_CEILING;
    drawPowerGauge(true);
    for (int s = 0; s < 12; ++s) EXPECT_EQ(gaugeLine(s, 9), LIGHT_GAUGE) << s;
    drawPowerGauge(false);
    for (int s = 0; s < 12; ++s) EXPECT_EQ(gaugeLine(s, 9), COLOUR_WHITE) << s;
}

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
        for (int row : inkedRows()) EXPECT_TRUE(expected.count(row)) << "row " << row;
        for (int top : moment.textTops) EXPECT_GT(changedIn(0, top, SCREEN_W, 8), 0) << top;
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
