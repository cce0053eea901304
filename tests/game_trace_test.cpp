/*
 * Checks which lines the game trace prints as the game's state changes from frame to frame. The
 * tests write straight into the globals, the pool and Level, then call frame(), which reports the
 * end of a frame to the observer and returns what that call printed. The trace judges a frame
 * against what it saw before, so the expected lines depend on the order of the frame() calls, and
 * an empty string means that the frame was silent.
 */
#include <gtest/gtest.h>

#include <string>

#include "bosses/boss_enemy.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "shell/game_observer.h"
#include "shell/services/game_state.h"
#include "tests/game_fixture.h"
#include "tools/dev/game_trace.h"

namespace {

// The trace lines of velmora-dev run --trace, fed one game frame at a time by hand.
class GameTraceTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        G_minX = 0;
        G_maxX = SCREEN_W;
        installGameTrace(true, false);
        // The output of gameStarted is captured and dropped, so that the first frame() returns
        // that frame's lines alone.
        testing::internal::CaptureStdout();
        G_gameObserver->gameStarted();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        installGameTrace(false, false);
        G_minX = 0;
        G_maxX = SCREEN_W;
        GameTest::TearDown();
    }

    std::string frame() {
        testing::internal::CaptureStdout();
        G_gameObserver->frameEnded();
        return testing::internal::GetCapturedStdout();
    }
};

TEST_F(GameTraceTest, CompletedChainsAreTracedBrokenOnesAreNot) {
    G_chainStatus = 1;
    EXPECT_EQ(frame(), "trace: 0 chain 1\n");
    EXPECT_EQ(frame(), "");
    // The fall to 0 prints nothing but still has to be seen by a frame: only then does the next 1
    // count as a new chain.
    G_chainStatus = 0;
    EXPECT_EQ(frame(), "");
    G_chainStatus = 1;
    EXPECT_EQ(frame(), "trace: 0 chain 1\n");
}

TEST_F(GameTraceTest, LaserCountIsTracedWhenItChanges) {
    pool().lasers[0].active = true;
    EXPECT_EQ(frame(), "trace: 0 lasers 1\n");
    pool().lasers[3].active = true;
    EXPECT_EQ(frame(), "trace: 0 lasers 2\n");
    EXPECT_EQ(frame(), "");
    pool().lasers[0].active = false;
    pool().lasers[3].active = false;
    EXPECT_EQ(frame(), "trace: 0 lasers 0\n");
}

TEST_F(GameTraceTest, PlayfieldIsTracedOnceItHasComeToRest) {
    for (int margin = 1; margin <= 3; ++margin) {
        G_minX = margin;
        G_maxX = SCREEN_W - margin;
        EXPECT_EQ(frame(), "") << margin;
    }
    // The first frame that finds both edges where the last one left them: 320 - 3 = 317.
    EXPECT_EQ(frame(), "trace: 0 playfield 3 317\n");
    EXPECT_EQ(frame(), "");
}

// A fight that ends with time on the clock was won by damage; the report's line tells what it
// paid for that time.
TEST_F(GameTraceTest, FightEndAndTheReportsPaymentAreTraced) {
    struct Case {
        int bossId, secondsLeft, paid;
        const char* end;
    };
    const Case cases[] = {
        {0, 37, 370000, "destroyed"}, {1, 1, 10000, "destroyed"}, {1, 0, 0, "timeout"}};
    for (const Case& c : cases) {
        Level::be->id = c.bossId;
        Level::phase = PHASE_BOSS_FIGHT;
        // This output is not checked; the trace has to see the fight running before it can report
        // its end.
        frame();
        Level::be->timeout = c.secondsLeft;
        Level::phase = PHASE_BOSS_EXPLOSION;
        const std::string id = std::to_string(c.bossId);
        EXPECT_EQ(frame(), "trace: 0 boss-end " + id + " " + c.end + "\ntrace: 0 phase 5\n");
        Level::phase = PHASE_BATTLE_REPORT;
        // The bonus is the rise from this score: 4200 to 374200 gives 370000.
        G_score = 4200;
        EXPECT_EQ(frame(), "trace: 0 phase 6\n");
        G_score += c.paid;
        Level::phase = PHASE_SCRIPT;
        EXPECT_EQ(frame(), "trace: 0 bonus " + std::to_string(c.secondsLeft) + " " +
                               std::to_string(c.paid) + "\ntrace: 0 phase 0\n");
    }
}

}  // namespace
