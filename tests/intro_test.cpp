/*
 * Runs the chapter intro one frame at a time over a plain backdrop and checks pixels, particles,
 * camera and phase after chosen frames. G_gpTimer is the frame number: startIntro sets it to 0,
 * and frameOf raises it before calling the intro. The timeline pinned here is a black band growing
 * up to frame 120, the title card and one particle ring from frame 121, and the return to
 * PHASE_SCRIPT on frame 385. Level's fields and the timer carry over between calls, so a second
 * run within a test needs startIntro first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/images.h"
#include "level/chapter_intro.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "tests/game_fixture.h"

namespace {

constexpr uint16_t BACKDROP = 0x0841;  // neither black nor white, so the band and text show

class IntroTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        startIntro(1);
    }
    // Level's state is static and outlives the fixture, so it is put back here for the tests that
    // follow.
    void TearDown() override {
        Level::phase = PHASE_SCRIPT;
        Level::currentW = 0;
        Level::chapterNum = 0;
        GameTest::TearDown();
    }

    // As the script's chapter-intro command leaves things.
    void startIntro(int titleIndex) {
        // currentW must go back to 0 together with the timer, because it carries the band's width
        // from one frame to the next. The particles, camera and frame are left as they are.
        Level::phase = PHASE_INTRO;
        Level::currentW = 0;
        Level::chapterNum = titleIndex;
        G_gpTimer = 0;
    }

    // One frame of the intro as the game loop runs it, over a fresh backdrop.
    void frameOf(void (*intro)() = Level::intro1) {
        std::fill(frame.begin(), frame.end(), BACKDROP);
        // The timer moves before the call, so the k-th call after startIntro sees G_gpTimer equal
        // to k.
        ++G_gpTimer;
        intro();
    }

    // Does nothing if the timer is already at lastFrame; runUntil(121) and then runUntil(385) runs
    // 264 more frames.
    void runUntil(int lastFrame) {
        while (G_gpTimer < lastFrame) frameOf();
    }

    // The frame the title card must look like, drawn line by line at its expected places.
    std::vector<uint16_t> expectedCard(const char* number, const char* name, Image kanji) {
        return pictureOf(
            [&] {
                // The band goes first, since the text and the kanji lie on top of it.
                fillRect(0, 0, 120, SCREEN_H, COLOUR_BLACK);
                whiteText(30, 60, number);
                whiteText(30, 68, name);
                if (kanji) drawSprite(kanji, 30, 80);
            },
            BACKDROP);
    }

    int liveParticles() const {
        int live = 0;
        for (int life : particles->life) live += life > 0;
        return live;
    }
};

TEST_F(IntroTest, BandWidensOnePixelAFrameToHundredAndTwenty) {
    for (int k = 1; k <= 120; ++k) {
        frameOf();
        // Frame k shows the band k - 1 pixels wide from the left edge, and nothing else.
        const int black = static_cast<int>(std::count(frame.begin(), frame.end(), 0));
        // BACKDROP is not 0, so counting zeros counts the band. Frame 120 shows 119 columns,
        // because a frame draws the width reached before it and leaves currentW one larger.
        ASSERT_EQ(black, (k - 1) * SCREEN_H) << "frame " << k;
        for (int row : {0, SCREEN_H - 1}) {
            // Column k - 2 is the band's last one; on frame 1 that would be -1, outside the frame.
            if (k > 1) {
                ASSERT_EQ(at(k - 2, row), 0) << "frame " << k;
            }
            ASSERT_EQ(at(k - 1, row), BACKDROP) << "frame " << k;
        }
        ASSERT_EQ(Level::currentW, k);
    }
    EXPECT_EQ(liveParticles(), 0);
    EXPECT_EQ(Level::phase, PHASE_INTRO);
}

TEST_F(IntroTest, TitleCardFromFrameHundredTwentyOne) {
    struct Case {
        int titleIndex;
        const char* number;
        const char* name;
        Image kanji;
    };
    for (const Case& c : std::vector<Case>{{0, "Chapter 1", "Ideal", image_kanji_1},
                                           {1, "Chapter 2", "Trial", image_kanji_2}}) {
        startIntro(c.titleIndex);
        runUntil(121);
        EXPECT_EQ(frame, expectedCard(c.number, c.name, c.kanji)) << c.number;
        runUntil(385);
        EXPECT_EQ(frame, expectedCard(c.number, c.name, c.kanji)) << c.number;
    }
}

TEST_F(IntroTest, TitleIndexWithoutKanjiShowsTheTitleAlone) {
    startIntro(2);
    runUntil(121);
    EXPECT_EQ(frame, expectedCard("Chapter 3", "Faith", nullptr));
    startIntro(LEVEL_TITLE_COUNT);
    runUntil(121);
    EXPECT_EQ(frame, expectedCard("", "", nullptr));
}

TEST_F(IntroTest, ParticleRingBurstsOnceWhereTheShipIsOnFrameHundredTwentyOne) {
    ship().setx(toFixed(100));
    ship().sety(toFixed(200));
    ship().polarity = true;
    runUntil(120);
    EXPECT_EQ(liveParticles(), 0);
    frameOf();
    // Moving the ship after the burst shows that the dots took their place from it on frame 121
    // and that no second ring follows.
    ship().setx(toFixed(250));
    ship().sety(toFixed(40));
    runUntil(385);
    EXPECT_EQ(particles->next, 256) << "one ring of 256 dots";
    for (int i = 0; i < 256; ++i) {
        ASSERT_EQ(particles->x[i], toFixed(100));
        ASSERT_EQ(particles->y[i], toFixed(200));
        ASSERT_TRUE(particles->polarity[i]);
    }
}

TEST_F(IntroTest, EndsAfterFrameThreeEightyFiveWithTheCameraAtRest) {
    DC->camera = Camera{5, -7, 11, 13};
    runUntil(384);
    EXPECT_EQ(Level::phase, PHASE_INTRO);
    EXPECT_EQ(DC->camera.x1, 5);
    EXPECT_EQ(DC->camera.y2, 13);
    frameOf();
    EXPECT_EQ(Level::phase, PHASE_SCRIPT);
    EXPECT_EQ(DC->camera.x1, 0);
    EXPECT_EQ(DC->camera.y1, 0);
    EXPECT_EQ(DC->camera.x2, 0);
    EXPECT_EQ(DC->camera.y2, 0);
}

TEST_F(IntroTest, SecondChapterIntroIsTheFirstOne) {
    startIntro(1);
    std::vector<uint16_t> second;
    for (int k = 1; k <= 385; ++k) {
        frameOf(Level::intro2);
        // Frame 60 falls while the band grows and frame 200 while the card stands; joining both
        // lets one comparison cover them.
        if (k == 60 || k == 200) second.insert(second.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(Level::phase, PHASE_SCRIPT);
    startIntro(1);
    std::vector<uint16_t> first;
    for (int k = 1; k <= 385; ++k) {
        frameOf(Level::intro1);
        if (k == 60 || k == 200) first.insert(first.end(), frame.begin(), frame.end());
    }
    EXPECT_EQ(second, first);
}

TEST_F(IntroTest, LaterIntrosDoNothing) {
    for (void (*intro)() : {Level::intro3, Level::intro4, Level::intro5}) {
        startIntro(1);
        DC->camera = Camera{5, 6, 7, 8};
        // 400 frames go past 385, where the first intro ends, so an ending here would show as a
        // phase change.
        for (int k = 1; k <= 400; ++k) {
            frameOf(intro);
            ASSERT_EQ(changed(), SCREEN_PIXELS);
            ASSERT_EQ(*std::min_element(frame.begin(), frame.end()), BACKDROP);
        }
        EXPECT_EQ(Level::currentW, 0);
        EXPECT_EQ(Level::phase, PHASE_INTRO);
        EXPECT_EQ(DC->camera.x1, 5);
        EXPECT_EQ(liveParticles(), 0);
    }
}

}  // namespace
