#include <gtest/gtest.h>

#include <string>

#include "level/drawing_candidates.h"
#include "shell/game_observer.h"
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
    EXPECT_EQ(frame(), "trace: 0 playfield 3 317\n");
    EXPECT_EQ(frame(), "");
}

}  // namespace
