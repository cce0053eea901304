/*
 * Drives the player's ship one frame at a time with chosen action bits and checks its shots,
 * polarity switch, fragment release, movement limits, death and return. The fixture puts the ship
 * at a known spot, and its frame step empties the draw queue, advances the global timer and then
 * lets the ship handle the keys. Tests read the outcome from the bullet pool, the draw queue, the
 * sound record and the globals for power and chain. Frame counts are exact, so one extra idle
 * frame before a press can change a result.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/fixed.h"
#include "shell/services/input.h"
#include "tests/game_fixture.h"

namespace {

// Positions are fixed point with 256 units to a pixel, so this is pixel 160.
constexpr Fixed START_X = 160 * 256;
constexpr Fixed START_Y = 180 * 256;

class ShipTest : public GameTest {
protected:
    // The start position is written after the base set-up, so it has the last word.
    void SetUp() override {
        GameTest::SetUp();
        ship().x = START_X;
        ship().y = START_Y;
    }

    // One frame as the game loop runs it; the queue then holds this frame's requests.
    void frame(int actionBits) {
        // Flushing comes before handling, so the requests left for the test belong to this frame
        // alone. The timer also advances first: a test that sets it to 3 has the ship see 4.
        DC->flush();
        G_gpTimer += 1;
        ship().handle(actionBits);
    }
    void frames(int n, int actionBits) {
        for (int i = 0; i < n; ++i) frame(actionBits);
    }

    // Null stands for a frame that queued too few requests, which lets the tests expect an empty
    // frame.
    Image drawn(int slot) const { return slot < DC->count ? DC->candidates[slot].image : nullptr; }
};

TEST_F(ShipTest, FireHeldSixteenFramesShootsOnFramesZeroEightAndTwelve) {
    // The idle frame matters: with fire held from the very first frame, the shot would not come at
    // once.
    frame(0);
    std::vector<int> shotFrames;
    for (int f = 0; f < 16; ++f) {
        int before = pool().bulletCount;
        frame(ACTION_FIRE);
        if (pool().bulletCount != before) shotFrames.push_back(f);
    }
    // The first shot is a single bullet from the centre and the next two are pairs, 1600 units
    // (6.25 pixels) to either side, hence 1 + 2 + 2 = 5 bullets.
    EXPECT_EQ(shotFrames, (std::vector<int>{0, 8, 12}));
    ASSERT_EQ(pool().bulletCount, 5);
    const Fixed expectedX[] = {START_X, START_X - 1600, START_X + 1600, START_X - 1600,
                               START_X + 1600};
    for (int i = 0; i < 5; ++i) {
        const Bullet& b = pool().data[i];
        EXPECT_EQ(b.x, expectedX[i]) << "bullet " << i;
        EXPECT_EQ(b.img, image_entries[IMAGE_PLAYER_BULLET_LIGHT]);
        EXPECT_FALSE(b.hurtPlayer);
        EXPECT_EQ(b.dx, 0);
        EXPECT_EQ(b.dy, -1536);
    }
    EXPECT_EQ(played(SOUND_FIRE_PLAYER_BULLET), 3);
    EXPECT_TRUE(G_hasFiredOnce);
}

TEST_F(ShipTest, NewPressAfterOneReleasedFrameShootsASingleShotAtOnce) {
    frame(0);
    frames(10, ACTION_FIRE);
    // Ten held frames cover shots 0 and 8, one bullet and then a pair. A single released frame is
    // enough for the next press to start over with a centred bullet.
    ASSERT_EQ(pool().bulletCount, 3);
    frame(0);
    frame(ACTION_FIRE);
    ASSERT_EQ(pool().bulletCount, 4);
    EXPECT_EQ(pool().data[3].x, START_X);
}

// No idle frame goes first here, so twelve held frames give nothing and the thirteenth shoots.
TEST_F(ShipTest, FireHeldFromTheStartOfAGameWaitsForTheFirstCooldown) {
    frames(12, ACTION_FIRE);
    EXPECT_EQ(pool().bulletCount, 0);
    frame(ACTION_FIRE);
    EXPECT_EQ(pool().bulletCount, 1);
}

TEST_F(ShipTest, ShotsOfAShadowShipUseTheShadowImageAndMuzzleParticles) {
    ship().polarity = true;
    frame(0);
    frame(ACTION_FIRE);
    ASSERT_EQ(pool().bulletCount, 1);
    EXPECT_EQ(pool().data[0].img, image_entries[IMAGE_PLAYER_BULLET_SHADOW]);
    EXPECT_EQ(particles->next, 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(particles->x[i], START_X);
        EXPECT_TRUE(particles->polarity[i]);
    }
}

TEST_F(ShipTest, SwitchHeldSwitchesOnceOnTheTenthFrame) {
    // The image drawn on each frame of the press: the normal ship, the two switch frames, all
    // in the old polarity until the flip.
    const int drawnImage[] = {0, 0, 0, 2, 2, 2, 2, 4, 4, 4, 4, 1, 1, 1};
    for (int f = 0; f < 40; ++f) {
        frame(ACTION_SWITCH);
        // Frames count from 0, so the flip shows after the eleventh call. On that frame the last
        // switch image is still drawn, and the new polarity's image follows on frame 11.
        EXPECT_EQ(ship().getPolarity(), f >= 10) << "frame " << f;
        if (f < 14) {
            EXPECT_EQ(drawn(0), ship().images[drawnImage[f]]) << "frame " << f;
        }
    }
    EXPECT_EQ(played(SOUND_PLAYER_SWITCH), 1);
}

TEST_F(ShipTest, NewPressDuringTheSwitchStartsItAgain) {
    frames(3, ACTION_SWITCH);
    frames(2, 0);
    // The second press lands on frame 5, so the flip moves from frame 10 to 5 + 10 = 15.
    for (int f = 5; f < 30; ++f) {
        frame(ACTION_SWITCH);
        EXPECT_EQ(ship().getPolarity(), f >= 15) << "frame " << f;
    }
    EXPECT_EQ(played(SOUND_PLAYER_SWITCH), 2);
}

// A gauge value and the angles of the fragments it sends, in the order they enter the pool.
struct Release {
    int power;
    std::vector<int> angles;
};

class ShipRelease : public ShipTest, public ::testing::WithParamInterface<Release> {};

TEST_P(ShipRelease, SendsOneFragmentPerTenUnitsInAFan) {
    const Release& c = GetParam();
    G_power = c.power;
    ship().polarity = true;
    frame(ACTION_RELEASE);
    ASSERT_EQ(pool().fragmentCount, static_cast<int>(c.angles.size()));
    for (size_t i = 0; i < c.angles.size(); ++i) {
        const PowerFragment& f = pool().fragments[i];
        EXPECT_EQ(f.angle, c.angles[i]) << "fragment " << i;
        EXPECT_EQ(f.x, START_X);
        EXPECT_EQ(f.y, START_Y);
        EXPECT_TRUE(f.polarity);
        EXPECT_EQ(f.player, &ship());
        EXPECT_FALSE(f.hurtPlayer);
    }
    const bool released = !c.angles.empty();
    // A release empties the whole gauge: 35 sends three fragments and the odd 5 is lost. Below 10
    // nothing is sent and the gauge keeps its value.
    EXPECT_EQ(G_power, released ? 0 : c.power);
    EXPECT_EQ(G_hasFiredOnce, released);
    EXPECT_EQ(played(SOUND_FIRE_FRAGMENT), released ? 1 : 0);
}

// The fan grows outwards in turns: the fragments at even places step down by 21 from 54, those at
// odd places step up by 21 from 74.
INSTANTIATE_TEST_SUITE_P(
    Gauge, ShipRelease,
    ::testing::Values(Release{9, {}}, Release{10, {54}}, Release{35, {54, 74, 33}},
                      Release{120, {54, 74, 33, 95, 12, 116, -9, 137, -30, 158, -51, 179}}));

struct Bound {
    const char* what;
    int actionBits;
    int minX;
    int maxX;
    int x;  // pixels, after a long hold
    int y;
};

class ShipBounds : public ShipTest, public ::testing::WithParamInterface<Bound> {};

TEST_P(ShipBounds, StopsAtTheEdgeOfThePlayfield) {
    const Bound& c = GetParam();
    G_minX = c.minX;
    G_maxX = c.maxX;
    // At 2 pixels a frame, 150 frames cover 300 pixels, while the longest way here, from 180 up to
    // 14, needs 83 frames.
    frames(150, c.actionBits);
    EXPECT_EQ(ship().x, c.x * 256) << c.what;
    EXPECT_EQ(ship().y, c.y * 256) << c.what;
}

// The ship's centre stops 12 pixels inside the side limits, so a left limit of 60 holds it at 72.
// The top and bottom cases leave those limits alone.
INSTANTIATE_TEST_SUITE_P(
    Edges, ShipBounds,
    ::testing::Values(
        Bound{"left", ACTION_LEFT, 0, 320, 12, 180}, Bound{"right", ACTION_RIGHT, 0, 320, 308, 180},
        Bound{"narrowed left", ACTION_LEFT, 60, 260, 72, 180},
        Bound{"narrowed right", ACTION_RIGHT, 60, 260, 248, 180},
        Bound{"top", ACTION_UP, 0, 320, 160, 14}, Bound{"bottom", ACTION_DOWN, 0, 320, 160, 226},
        Bound{"up and left", ACTION_UP | ACTION_LEFT, 0, 320, 12, 14},
        Bound{"opposites cancel", ACTION_UP | ACTION_DOWN | ACTION_LEFT | ACTION_RIGHT, 0, 320, 160,
              180}),
    [](const auto& info) {
        // GoogleTest does not accept spaces in test names, so "up and left" becomes "up_and_left".
        std::string name = info.param.what;
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

// Each axis moves its full 512 units, so a diagonal is not slowed down.
TEST_F(ShipTest, MovesTwoPixelsOnEachAxisPerFrame) {
    frame(ACTION_DOWN | ACTION_RIGHT);
    EXPECT_EQ(ship().x, START_X + 512);
    EXPECT_EQ(ship().y, START_Y + 512);
}

TEST_F(ShipTest, WiderSwitchFramesKeepTheShipAPixelFurtherFromTheEdge) {
    G_minX = 60;
    frames(60, ACTION_LEFT);
    // The 88 pixels from 160 to 72 take 44 frames, so the ship already rests at the edge when the
    // switch begins.
    ASSERT_EQ(ship().x, 72 * 256);
    frame(ACTION_LEFT | ACTION_SWITCH);
    for (int f = 1; f < 12; ++f) {
        frame(ACTION_LEFT);
        // The switch step reaches 8 on the sixth frame after the press, 12 ends it.
        EXPECT_EQ(ship().x, (f >= 6 && f < 10 ? 73 : 72) * 256) << "frame " << f;
    }
}

// What the ship queues on one frame: the image of the first request, and how many there are.
struct Look {
    Image image;
    int requests;
    bool operator==(const Look&) const = default;
};

TEST_F(ShipTest, DeathExplodesRespawnsFromBelowAndStaysInvincible) {
    ship().polarity = true;
    G_power = 50;
    G_chainStatus = 3;
    G_inChainCount = 2;
    G_gpTimer = 0;
    ship().hurt();
    EXPECT_EQ(ship().getLives(), 3);
    EXPECT_EQ(G_power, 0);
    EXPECT_EQ(G_chainStatus, 0);
    EXPECT_EQ(G_inChainCount, 0);
    EXPECT_EQ(played(SOUND_PLAYER_DEATH), 1);

    // The script covers 48 explosion frames, 116 empty ones, 40 of flying in, one empty, 128 with
    // the invincibility overlay as second request, and one plain frame: 334 in all.
    std::vector<Look> expected;
    auto stretch = [&](int n, Image image, int requests) {
        for (int i = 0; i < n; ++i) expected.push_back({image, requests});
    };
    for (int k = 0; k < 12; ++k) stretch(4, image_entries[IMAGE_PLAYER_EXPLOSION_0 + k], 1);
    stretch(1 + 115, nullptr, 0);
    stretch(40, image_entries[IMAGE_PLAYER_SHIP_LIGHT], 1);
    stretch(1, nullptr, 0);
    stretch(128, image_entries[IMAGE_PLAYER_SHIP_LIGHT], 2);
    stretch(1, image_entries[IMAGE_PLAYER_SHIP_LIGHT], 1);

    std::vector<Look> seen;
    std::vector<int> flyInY;
    for (size_t f = 0; f < expected.size(); ++f) {
        // Checked before frame 164 runs: the ship has waited at 260 through the empty stretch. It
        // then has 80 pixels to climb to 180 in 40 frames.
        if (f == 48 + 116) {
            EXPECT_EQ(ship().y, 260 * 256);
        }
        // Hurtable only once the last invincible frame is over.
        if (ship().isHurtable() != (f + 1 == expected.size())) {
            ADD_FAILURE() << "hurtable " << ship().isHurtable() << " on frame " << f;
        }
        frame(0);
        seen.push_back({drawn(0), DC->count});
        // The first frame after the explosion moves the ship below its place and resets its
        // polarity to light, though it died as shadow.
        if (f == 48) {
            EXPECT_EQ(ship().x, 160 * 256);
            EXPECT_EQ(ship().y, 260 * 256);
            EXPECT_FALSE(ship().getPolarity());
        }
    }
    for (size_t f = 0; f < expected.size(); ++f) EXPECT_EQ(seen[f], expected[f]) << "frame " << f;
    EXPECT_TRUE(ship().isHurtable());
    // Integer division makes this 180 - 14 = 166.
    EXPECT_EQ(DC->candidates[0].pos.y, 180 - 29 / 2) << "back at its place, drawn there";
}

TEST_F(ShipTest, InvincibilityOverlayFollowsThePolarity) {
    // The counter allows two more frames with the overlay; the third queues the ship alone.
    ship().deathCounter = 2;
    ship().polarity = true;
    frame(0);
    EXPECT_EQ(drawn(1), image_entries[IMAGE_PLAYER_SHIP_INVINCIBLE_SHADOW]);
    ship().polarity = false;
    frame(0);
    EXPECT_EQ(drawn(1), image_entries[IMAGE_PLAYER_SHIP_INVINCIBLE_LIGHT]);
    frame(0);
    EXPECT_EQ(DC->count, 1);
}

// The explosion image changes after the frame on which the timer reaches a multiple of 4. Starting
// from 3, the first frame already sees 4, so the first image lasts one frame instead of four.
TEST_F(ShipTest, FirstExplosionFrameIsShortWhenTheTimerIsAboutToTurn) {
    G_gpTimer = 3;
    ship().hurt();
    frame(0);
    EXPECT_EQ(drawn(0), image_entries[IMAGE_PLAYER_EXPLOSION_0]);
    frame(0);
    EXPECT_EQ(drawn(0), image_entries[IMAGE_PLAYER_EXPLOSION_1]);
}

TEST_F(ShipTest, LastLifeLostStillPlaysTheExplosion) {
    ship().setLives(1);
    ship().hurt();
    EXPECT_EQ(ship().getLives(), 0);
    EXPECT_FALSE(ship().isHurtable());
    frame(0);
    EXPECT_EQ(drawn(0), image_entries[IMAGE_PLAYER_EXPLOSION_0]);
}

TEST_F(ShipTest, DeadShipIgnoresItsKeys) {
    ship().hurt();
    // Set after the hit, which empties the gauge. A living ship would send four fragments from 40
    // and, with fire held for 20 frames, would also have shot.
    G_power = 40;
    frames(20, ACTION_FIRE | ACTION_RELEASE | ACTION_UP);
    EXPECT_EQ(pool().bulletCount, 0);
    EXPECT_EQ(pool().fragmentCount, 0);
    EXPECT_EQ(ship().y, START_Y);
}

TEST_F(ShipTest, SwitchInterruptedByDeathResumesOnceBack) {
    frames(4, ACTION_SWITCH);
    const int step = ship().switchCounter;
    ship().hurt();
    while (!ship().isActive()) frame(0);
    EXPECT_EQ(ship().switchCounter, step);
    EXPECT_FALSE(ship().getPolarity());
    // The step stands still while the ship is away. Four frames bring it to 5, so the remaining 12
    // - 5 = 7 frames finish the switch without a new press.
    frames(12 - step, 0);
    EXPECT_TRUE(ship().getPolarity());
}

}  // namespace
