/*
 * Checks dots, an explosion and a chain bonus by stepping handle() one frame at a time and looking
 * at the pixels it leaves, along with the effects' public fields. The frame is cleared between
 * steps, so a count of changed pixels covers one frame alone. The random part of a pulse is
 * checked by seeding rand() twice with the same number.
 */
#include "effects/particles.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <memory>

#include "effects/chain_notif.h"
#include "effects/explosion_anim.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "shell/services/assets.h"
#include "tests/fixture_images.h"
#include "tests/frame_fixture.h"

namespace {

const Fixed CENTRE_X = toFixed(160);
const Fixed CENTRE_Y = toFixed(120);

// Pixels inside a filled circle of radius r.
int discArea(int r) {
    // Counts whole offsets, so radius 0 is 1 pixel, and radii 1, 2 and 3 give 5, 13 and 29.
    int area = 0;
    for (int dy = -r; dy <= r; ++dy)
        for (int dx = -r; dx <= r; ++dx) area += dx * dx + dy * dy <= r * r;
    return area;
}

class ParticlesTest : public FrameTest {
protected:
    std::unique_ptr<Particles> particles = std::make_unique<Particles>();

    // Radii of a lone dot over its frames, measured on the frame; -1 where nothing is drawn.
    std::vector<int> drawnRadii(int frames) {
        std::vector<int> radii;
        for (int i = 0; i < frames; ++i) {
            clear();
            particles->handle();
            const int area = changed();
            if (area == 0) {
                radii.push_back(-1);
                continue;
            }
            // The area grows with each radius, so the search ends at the first disc that is large
            // enough. An area of 20 stops at r = 3, whose disc has 29, and the check below then
            // fails because the shape is no full disc.
            int r = 0;
            while (discArea(r) < area) ++r;
            EXPECT_EQ(discArea(r), area) << "frame " << i;
            radii.push_back(r);
        }
        return radii;
    }
};

TEST_F(ParticlesTest, StartsWithEverySlotFree) {
    EXPECT_EQ(particles->next, 0);
    for (int life : particles->life) ASSERT_EQ(life, 0);
    particles->handle();
    EXPECT_EQ(changed(), 0);
}

TEST_F(ParticlesTest, AddAfterTheLastSlotOverwritesTheOldestLiveDot) {
    // The next index wraps to 0 after the last slot, so one more add replaces slot 0, the oldest,
    // though it is still alive. Slot 1 must keep its own dot.
    for (int i = 0; i < PARTICLE_SLOTS; ++i) particles->add(toFixed(i), 0, 0, 0, false, 60);
    EXPECT_EQ(particles->next, 0);
    particles->add(toFixed(5000), toFixed(7), 0, 0, true, 32);
    EXPECT_EQ(particles->next, 1);
    EXPECT_EQ(particles->x[0], toFixed(5000));
    EXPECT_EQ(particles->y[0], toFixed(7));
    EXPECT_EQ(particles->life[0], 32);
    // A quarter of the life: 32 / 4 = 8 here, and 60 / 4 = 15 for a pulse.
    EXPECT_EQ(particles->shrink[0], 8);
    EXPECT_TRUE(particles->polarity[0]);
    EXPECT_EQ(particles->x[1], toFixed(1));
}

TEST_F(ParticlesTest, DotShrinksOverItsLifeThenIsFree) {
    particles->add(CENTRE_X, CENTRE_Y, 0, 512, false, 8);
    // The radii fit the life left after each frame divided by shrink, here 8 / 4 = 2: lives 7 and
    // 6 give 3, lives 5 and 4 give 2, down to life 0, which still draws one pixel. The ninth frame
    // draws nothing.
    EXPECT_EQ(drawnRadii(9), (std::vector<int>{3, 3, 2, 2, 1, 1, 0, 0, -1}));
    EXPECT_EQ(particles->life[0], 0);
}

TEST_F(ParticlesTest, ShortLifeStillDrawsAndEnds) {
    particles->add(CENTRE_X, CENTRE_Y, 0, 0, false, 2);
    // 2 / 4 is 0 in whole division, so the divisor has to be at least 1 for a life this short.
    EXPECT_EQ(drawnRadii(3), (std::vector<int>{1, 0, -1}));
}

TEST_F(ParticlesTest, DotMovesBeforeItIsDrawnInItsPolarity) {
    for (bool polarity : {false, true}) {
        particles = std::make_unique<Particles>();
        particles->add(CENTRE_X, CENTRE_Y, 0, 512, polarity, 8);
        const int slot = 0;
        std::fill(frame.begin(), frame.end(), INK);
        particles->handle();
        const int x = toPixels(CENTRE_X + particles->dx[slot]);
        EXPECT_EQ(particles->x[slot], CENTRE_X + particles->dx[slot]);
        EXPECT_EQ(at(x, 120), polarity ? COLOUR_BLACK : COLOUR_WHITE);
        EXPECT_EQ(at(x + 3, 120), polarity ? COLOUR_BLACK : COLOUR_WHITE);
        EXPECT_EQ(at(x + 4, 120), INK);
    }
}

TEST_F(ParticlesTest, PulseSendsARingOfDotsOutwards) {
    // Takes slot 0, so the pulse has to go on from next instead of starting at the first slot.
    particles->add(0, 0, 0, 0, false, 8);
    std::srand(31);
    particles->pulse(CENTRE_X, CENTRE_Y, true);
    EXPECT_EQ(particles->next, 1 + ANGLE_FULL_TURN);
    // Each dot's speed of 768 changes by one draw of -128 to +127.
    std::srand(31);
    for (int angle = 0; angle < ANGLE_FULL_TURN; ++angle) {
        const int slot = 1 + angle;
        ASSERT_EQ(particles->x[slot], CENTRE_X);
        ASSERT_EQ(particles->y[slot], CENTRE_Y);
        ASSERT_EQ(particles->life[slot], 60);
        ASSERT_EQ(particles->shrink[slot], 15);
        ASSERT_TRUE(particles->polarity[slot]);
        // Replays the draws of the pulse, which works while pulse() calls rand() once per dot in
        // order of angle.
        const Fixed speed = 768 + std::rand() % 256 - 128;
        ASSERT_EQ(particles->dx[slot], fixmul(fixcos(angle), speed)) << angle;
        ASSERT_EQ(particles->dy[slot], fixmul(fixcos(angle - 64), speed)) << angle;
    }
    const int right = 1, down = 1 + ANGLE_QUARTER_TURN;
    EXPECT_EQ(particles->dy[right], 0);
    EXPECT_EQ(particles->dx[down], 0);
    for (Fixed speed : {particles->dx[right], particles->dy[down]}) {
        // 768 - 128 = 640 and 768 + 127 = 895. Both dots fly along an axis, where the cosine is a
        // full 1.0, so the component equals the speed.
        EXPECT_GE(speed, 640);
        EXPECT_LE(speed, 895);
    }
}

// Six 32x32 frames per polarity, each of its own colour, in the slots of the image table.
class ExplosionAnimTest : public FrameTest {
protected:
    static constexpr int FRAME_IDS = 12;
    // image_entries points into these buffers from SetUp to TearDown, so they must not be resized
    // in between.
    std::array<std::vector<uint16_t>, FRAME_IDS> frames;
    std::array<Image, FRAME_IDS> savedEntries;
    ExplosionAnim anim;

    static uint16_t frameColour(int id) { return uint16_t(0x0100 + id); }

    void SetUp() override {
        FrameTest::SetUp();
        for (int i = 0; i < FRAME_IDS; ++i) {
            frames[i] = solidImage(32, 32, frameColour(IMAGE_EXPLOSION_LIGHT_0 + i));
            savedEntries[i] = image_entries[IMAGE_EXPLOSION_LIGHT_0 + i];
            image_entries[IMAGE_EXPLOSION_LIGHT_0 + i] = frames[i].data();
        }
    }
    void TearDown() override {
        for (int i = 0; i < FRAME_IDS; ++i)
            image_entries[IMAGE_EXPLOSION_LIGHT_0 + i] = savedEntries[i];
        FrameTest::TearDown();
    }
};

TEST_F(ExplosionAnimTest, PlaysSixFramesOfFourAroundItsCentre) {
    for (bool polarity : {false, true}) {
        anim.activate(100, 50, polarity);
        EXPECT_EQ(anim.x, 84);
        EXPECT_EQ(anim.y, 34);
        const int firstId = polarity ? IMAGE_EXPLOSION_SHADOW_0 : IMAGE_EXPLOSION_LIGHT_0;
        // tick / 4 keeps each image for four frames, 6 * 4 = 24, and the 25th call draws nothing.
        for (int tick = 0; tick < 24; ++tick) {
            clear();
            anim.handle();
            expectOnlyRect(84, 34, 32, 32, frameColour(firstId + tick / 4));
        }
        clear();
        anim.handle();
        EXPECT_EQ(changed(), 0);
        EXPECT_EQ(anim.timer, 0);
    }
}

TEST_F(ExplosionAnimTest, IdleUntilActivated) {
    anim.handle();
    EXPECT_EQ(changed(), 0);
}

class ChainNotifTest : public FrameTest {
protected:
    ChainNotif notif;

    int inBand(int top, uint16_t colour) const {
        int count = 0;
        for (int row = top; row < top + 8; ++row)
            for (int column = 0; column < SCREEN_W; ++column) count += at(column, row) == colour;
        return count;
    }
};

TEST_F(ChainNotifTest, LargestBonusShowsTheMaxChainLineAboveTheNumber) {
    const struct {
        int value;
        bool maxLine;
    } cases[] = {{25600, true}, {12800, false}};
    for (const auto& c : cases) {
        notif.activate(100, 50, c.value);
        EXPECT_EQ(notif.isMaxChain, c.maxLine);
        for (int tick = 0; tick < 16; ++tick) {
            clear();
            notif.handle();
            ASSERT_EQ(notif.x, 100);
            ASSERT_EQ(notif.y, 50);
            // Rows 42 to 49 hold the white line for 25600 alone, and rows 50 to 57 hold the number
            // in two colours. The checks below allow no changed pixel above row 42, from row 58
            // down or left of x = 100.
            EXPECT_EQ(inBand(42, COLOUR_WHITE) > 0, c.maxLine) << c.value;
            EXPECT_GT(inBand(50, 0xFBE0), 0);
            EXPECT_GT(inBand(50, 0xF800), 0);
            EXPECT_EQ(inBand(50, COLOUR_WHITE), 0);
            EXPECT_EQ(changedIn(0, 0, SCREEN_W, 42) + changedIn(0, 58, SCREEN_W, 182), 0);
            EXPECT_EQ(changedIn(0, 0, 100, SCREEN_H), 0);
        }
        clear();
        notif.handle();
        EXPECT_EQ(changed(), 0);
    }
}

}  // namespace
