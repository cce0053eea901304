/*
 * Checks the geometry and timing that entities share, then how a jointed child derives its
 * position from its parent. Angles have 256 steps to a turn and compare screen positions, whereas
 * squared distances use raw coordinates. The queue's camera and the global G_gpTimer are the
 * inputs that tests set by hand. Joint tests fasten a child to a parent and read the result
 * through getx() and gety().
 */
#include "enemies/entity.h"

#include <gtest/gtest.h>

#include "bosses/boss_enemy.h"
#include "enemies/enemy.h"
#include "enemies/joint.h"
#include "platform/fixed.h"
#include "tests/fixture_images.h"
#include "tests/queue_fixture.h"

namespace {

// Builds an entity at a whole-pixel position; camRel selects the camera offset used for its screen
// position.
Entity placed(int x, int y, int camRel = 0, bool active = true) {
    Entity e;
    e.x = toFixed(x);
    e.y = toFixed(y);
    e.camRel = camRel;
    e.active = active;
    return e;
}

class EntityTest : public QueueTest {};

// Screen y grows downwards, so a target below is at 64. The offset (2, -1) gives -18.9, truncated
// to -18 and wrapped to 256 - 18 = 238.
TEST_F(EntityTest, AngleCountsQuarterTurnsClockwiseFromRightAndTruncates) {
    const struct {
        int dx, dy, angle;
    } cases[] = {
        {20, 0, 0},   {0, 20, 64},  {-20, 0, 128}, {0, -20, 192},
        {0, 0, 0},    {20, 20, 32}, {2, 1, 18},  // 18.9 truncates
        {2, -1, 238},                            // -18.9 truncates towards zero, then wraps
    };
    Entity self = placed(100, 100);
    for (const auto& c : cases) {
        Entity target = placed(100 + c.dx, 100 + c.dy);
        EXPECT_EQ(self.angleToEntity(&target), c.angle) << c.dx << "," << c.dy;
        EXPECT_EQ(self.angleToXY(target.x, target.y), c.angle) << c.dx << "," << c.dy;
    }
}

// -1 lies outside the range 0 to 255, so it cannot be mistaken for an angle, not even for the 0
// that two entities at the same spot give.
TEST_F(EntityTest, InactiveTargetHasNoAngle) {
    Entity self = placed(100, 100);
    for (int dx : {0, 20}) {
        Entity target = placed(100 + dx, 100, 0, false);
        EXPECT_EQ(self.angleToEntity(&target), -1);
    }
}

// Mode 1 subtracts camera.y1 from y, mode 2 subtracts camera.x2 from x, and mode 0 leaves both
// alone. In the last case (100, -700) becomes (100, 60) and (250, 60) becomes (150, 60), so the
// target is directly to the right.
TEST_F(EntityTest, AnglesCompareScreenPositionsAcrossCameraModes) {
    DC->camera.y1 = -760;
    DC->camera.x2 = 100;
    const struct {
        Entity self, target;
        int angle;
    } cases[] = {
        // World (150, 20) in mode 2 is screen (50, 20).
        {placed(150, 20, 2), placed(50, 40, 0), 64},
        {placed(150, 20, 2), placed(50, 20, 0), 0},
        // World y -700 in mode 1 is screen y 60.
        {placed(100, -700, 1), placed(100, 30, 0), 192},
        {placed(100, 100, 0), placed(100, -680, 1), 192},
        {placed(100, -700, 1), placed(250, 60, 2), 0},
    };
    for (auto c : cases) EXPECT_EQ(c.self.angleToEntity(&c.target), c.angle);
}

// The entity appears at screen y 60. Its own world coordinates, passed as a point, are therefore
// far above it and give 192.
TEST_F(EntityTest, AngleToPointTakesThePointAsScreenPosition) {
    DC->camera.y1 = -760;
    Entity self = placed(100, -700, 1);
    EXPECT_EQ(self.angleToXY(toFixed(100), toFixed(100)), 64);
    EXPECT_EQ(self.angleToXY(toFixed(100), toFixed(-700)), 192);
}

// The result is itself fixed point: 10 pixels give 100 * 256 = 25600.
TEST_F(EntityTest, SquaredDistancesAreFixedAndIgnoreTheCamera) {
    DC->camera.y1 = -760;
    Entity self = placed(0, -700, 1);
    EXPECT_EQ(self.distance2ToXY(toFixed(10), toFixed(-700)), 25600);
    EXPECT_EQ(self.distance2ToXY(toFixed(-3), toFixed(-704)), 25 * FIXED_ONE);
    Entity target = placed(0, -690, 0);
    EXPECT_EQ(self.distance2ToEntity(&target), 25600);
}

TEST_F(EntityTest, WaitFramesEndsAfterNFramesAndRearms) {
    Entity self;
    // The first call, at 100, starts the wait. The loop leaves the timer at 130, the first frame
    // on which the wait is over.
    for (G_gpTimer = 100; G_gpTimer <= 129; ++G_gpTimer) ASSERT_FALSE(self.waitFrames(30));
    EXPECT_TRUE(self.waitFrames(30));
    G_gpTimer = 131;
    EXPECT_FALSE(self.waitFrames(30));
    G_gpTimer = 161;
    EXPECT_TRUE(self.waitFrames(30));
    EXPECT_TRUE(self.waitFrames(0));
}

// The waits start at 10 and 13 and so end at 15 and 18.
TEST_F(EntityTest, EachEntityWaitsOnItsOwn) {
    Entity first, second;
    G_gpTimer = 10;
    EXPECT_FALSE(first.waitFrames(5));
    G_gpTimer = 13;
    EXPECT_FALSE(second.waitFrames(5));
    G_gpTimer = 15;
    EXPECT_TRUE(first.waitFrames(5));
    EXPECT_FALSE(second.waitFrames(5));
    G_gpTimer = 18;
    EXPECT_TRUE(second.waitFrames(5));
}

class JointTest : public QueueTest {
protected:
    // These vectors are members because the joint receives bare pointers to their data.
    const std::vector<uint16_t> parentImage = solidImage(21, 11, 1);  // pivot (10, 5)
    const std::vector<uint16_t> childImage = solidImage(5, 7, 2);
    Enemy child;

    void SetUp() override {
        QueueTest::SetUp();
        // Without this flag getx() and gety() would return the child's own position and ignore the
        // joint.
        child.jointed = true;
    }

    // Fastens the child's (2, 2) on the parent image's (20, 5), 10 pixels right of the pivot.
    void fasten(Entity* parent, int centreX = 2, int centreY = 2) {
        parent->x = toFixed(100);
        parent->y = toFixed(80);
        child.jointInfo->activate(parent, 20, 5, 2, 2, centreX, centreY, parentImage.data(),
                                  childImage.data());
    }

    void expectChildAt(int x, int y) {
        EXPECT_EQ(child.getx(), toFixed(x));
        EXPECT_EQ(child.gety(), toFixed(y));
    }
};

// The joint point lies at (10, 0) from the pivot, and at rotation 64 it moves to (0, -10). Joints
// thus turn anticlockwise on screen, against the direction in which angleToEntity() counts.
TEST_F(JointTest, ChildTurnsWithARotatingParentEnemy) {
    const struct {
        bool hasRotation;
        int rotation, x, y;
    } cases[] = {
        {true, 0, 110, 80},   {true, 64, 100, 70},   {true, 128, 90, 80},
        {false, 64, 110, 80}, {false, 128, 110, 80},
    };
    Enemy parent;
    for (const auto& c : cases) {
        parent.hasRotation = c.hasRotation;
        parent.rotation = c.rotation;
        fasten(&parent);
        expectChildAt(c.x, c.y);
    }
}

// A boss turns its children by angle, and the test sets no hasRotation for it.
TEST_F(JointTest, ChildTurnsWithTheBossBody) {
    BossEnemy boss;
    boss.angle = 64;
    fasten(&boss);
    expectChildAt(100, 70);
}

// The turned point is (100, 70). The child's centre lies (4 - 2, 5 - 2) = (2, 3) from its
// fastening, and this is added unturned; turned as well, it would be (3, -2).
TEST_F(JointTest, OnlyTheJointPointTurns) {
    Enemy parent;
    parent.hasRotation = true;
    parent.rotation = 64;
    fasten(&parent, 4, 5);
    expectChildAt(100 + 2, 70 + 3);
}

TEST_F(JointTest, PlainParentPivotsOnItsImageMiddle) {
    Entity parent = placed(100, 80);
    child.jointInfo->activate(&parent, 20, 5, 0, 0, 2, 2, 2, 2, parentImage.data(),
                              childImage.data());
    expectChildAt(110, 80);
}

// The middle is half the size rounded down: (2, 3) for the 5 x 7 child. Its centre is one pixel
// below the fastening at (2, 2), hence y 81.
TEST_F(JointTest, CentreOfMinusOneIsTheChildImageMiddle) {
    Enemy parent;
    fasten(&parent, -1, -1);
    EXPECT_EQ(child.jointInfo->centreX, 2);
    EXPECT_EQ(child.jointInfo->centreY, 3);
    EXPECT_EQ(child.jointInfo->parentCentreX, 10);
    EXPECT_EQ(child.jointInfo->parentCentreY, 5);
    expectChildAt(110, 81);
}

// While jointed, x and y are an offset from the joint; once the flag is cleared they are the
// position again.
TEST_F(JointTest, JointedEnemyAddsItsOwnOffset) {
    Enemy parent;
    fasten(&parent);
    child.x = toFixed(3);
    child.y = toFixed(-4);
    expectChildAt(113, 76);
    child.jointed = false;
    expectChildAt(3, -4);
}

TEST(EntityKindTest, ConstructorsMarkEnemiesAndBosses) {
    const Entity plain;
    const Enemy enemy;
    const BossEnemy boss;
    EXPECT_FALSE(plain.isEnemy || plain.isBoss || plain.active);
    EXPECT_TRUE(enemy.isEnemy && !enemy.isBoss && !enemy.jointed);
    EXPECT_TRUE(boss.isBoss && !boss.isEnemy);
}

}  // namespace
