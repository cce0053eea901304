/*
 * Queues images on DC, flushes them and looks at the pixels that changed in the frame. Each
 * request carries a camera mode that decides which offset is subtracted from its position. A flush
 * also runs the loaded camera path, which reads the frame counter and moves the camera or the
 * playfield edges G_minX and G_maxX. Tests therefore advance the counter before the flush, as
 * runFrames does, and the order of requests decides what ends up on top.
 */
#include <gtest/gtest.h>

#include "level/drawing_candidates.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "tests/fixture_images.h"
#include "tests/queue_fixture.h"

namespace {

constexpr uint16_t RED = 0xF800;
constexpr uint16_t BLUE = 0x001F;
// The edges move one pixel a frame, so sixty frames take the playfield from 0-320 to 60-260 or
// back.
constexpr int NARROWING_FRAMES = 60;

// A request's position is given by x and y alone here; the size comes from the image.
Rect point(int x, int y) {
    return Rect{x, y, 0, 0};
}

class DrawQueueTest : public QueueTest {
protected:
    const std::vector<uint16_t> red = solidImage(3, 3, RED);
    const std::vector<uint16_t> blue = solidImage(3, 3, BLUE);
    const std::vector<uint16_t> dot = solidImage(1, 1, INK);

    void fill(uint16_t colour) { std::fill(frame.begin(), frame.end(), colour); }

    // Columns [x, x + w) are all of one colour on every row.
    void expectColumns(int x, int w, uint16_t colour) const {
        for (int row = 0; row < SCREEN_H; ++row)
            for (int column = x; column < x + w; ++column)
                ASSERT_EQ(at(column, row), colour) << "at (" << column << ", " << row << ")";
    }

    // One frame of the game loop: the counter advances, then the queue is flushed.
    void runFrames(int n) {
        for (int i = 0; i < n; ++i) {
            // The path sees the counter during the flush, so it must already hold this frame's
            // number.
            ++G_gpTimer;
            DC->flush();
        }
    }
};

TEST_F(DrawQueueTest, StartsEmptyWithTheCameraAtRestOnTheFirstPath) {
    EXPECT_EQ(DC->count, 0);
    EXPECT_EQ(DC->travel, &cthIntro1);
    const Camera& c = DC->camera;
    EXPECT_TRUE(c.x1 == 0 && c.y1 == 0 && c.x2 == 0 && c.y2 == 0);
    // The camera has to sit at the very start of the queue object, so both addresses are equal.
    EXPECT_EQ(static_cast<void*>(DC), static_cast<void*>(&DC->camera));
}

TEST_F(DrawQueueTest, LaterRequestIsDrawnOverEarlier) {
    const Rect place = point(50, 50);
    // Both orders are tried, so the result can only come from the order and not from the colour.
    for (bool redFirst : {true, false}) {
        DC->add((redFirst ? red : blue).data(), &place, false, 0);
        DC->add((redFirst ? blue : red).data(), &place, false, 0);
        DC->flush();
        expectOnlyRect(49, 49, 3, 3, redFirst ? BLUE : RED);
        EXPECT_EQ(DC->count, 0);
    }
}

TEST_F(DrawQueueTest, PlainRequestIsCentredOnItsPoint) {
    const auto image = solidImage(15, 9, INK);
    const Rect place = point(100, 50);
    DC->add(image.data(), &place, false, 0);
    // Adding draws nothing while there is a free slot; the pixels appear at the flush.
    EXPECT_EQ(changed(), 0);
    DC->flush();
    // 15 by 9 centred on (100, 50) starts at 100 - 7 = 93 and 50 - 4 = 46.
    expectOnlyRect(93, 46, 15, 9, INK);
}

TEST_F(DrawQueueTest, FlashDrawsOpaquePixelsWhite) {
    const Rect place = point(50, 50);
    DC->add(red.data(), &place, true, 0);
    DC->flush();
    expectOnlyRect(49, 49, 3, 3, COLOUR_WHITE);
}

TEST_F(DrawQueueTest, CameraModeMovesTheRequest) {
    DC->camera.y1 = -760;
    DC->camera.x2 = -10;
    DC->camera.y2 = -750;
    // Mode 1 subtracts x1 and y1: -700 + 760 = 60. Mode 2 subtracts x2 and y2: 100 + 10 = 110 and
    // -700 + 750 = 50. Other modes subtract nothing, which leaves the dot above the screen.
    const struct {
        int mode, screenX, screenY;
    } cases[] = {{1, 100, 60}, {2, 110, 50}, {0, 100, -700}, {7, 100, -700}};
    for (const auto& c : cases) {
        clear();
        const Rect place = point(100, -700);
        DC->add(dot.data(), &place, false, c.mode);
        DC->flush();
        if (c.screenY < 0)
            EXPECT_EQ(changed(), 0) << "mode " << c.mode;
        else
            expectOnlyRect(c.screenX, c.screenY, 1, 1, INK);
    }
}

TEST_F(DrawQueueTest, TransformsSubtractTheModesOffset) {
    DC->camera = Camera{5, -3, -7, 11};
    const struct {
        int mode, dx, dy;
    } cases[] = {{0, 0, 0}, {1, -5, 3}, {2, 7, -11}, {3, 0, 0}, {-1, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(iToScreenX(40, c.mode), 40 + c.dx);
        EXPECT_EQ(iToScreenY(40, c.mode), 40 + c.dy);
        EXPECT_EQ(fToScreenX(1000, c.mode), 1000 + toFixed(c.dx));
        EXPECT_EQ(fToScreenY(1000, c.mode), 1000 + toFixed(c.dy));
    }
    // With y1 at -3 the shift is three pixels, and 768 = 3 * 256, so a fixed-point pixel is 256
    // units.
    EXPECT_EQ(fToScreenY(1000, 1), 1000 + 768);
}

TEST_F(DrawQueueTest, RotatedRequestTurnsAboutTheMiddleOrTheGivenCentre) {
    const auto image = solidImage(5, 5, INK);
    const Rect place = point(100, 50);
    const Rect topLeft = point(0, 0);
    DC->add(image.data(), &place, nullptr, 0, false, 0);
    DC->flush();
    // Without a centre the middle pixel lands on the place, so the square starts two pixels before
    // it; with (0, 0) its top left pixel does.
    expectOnlyRect(98, 48, 5, 5, INK);
    clear();
    DC->add(image.data(), &place, &topLeft, 0, false, 0);
    DC->flush();
    expectOnlyRect(100, 50, 5, 5, INK);
}

TEST_F(DrawQueueTest, RotatedRequestKeepsItsCentreWhenTurned) {
    const auto image = solidImage(5, 1, INK);
    const Rect place = point(100, 50);
    const Rect leftEnd = point(0, 0);
    DC->add(image.data(), &place, nullptr, ANGLE_QUARTER_TURN, false, 0);
    DC->flush();
    expectOnlyRect(100, 48, 1, 5, INK);
    clear();
    DC->add(image.data(), &place, &leftEnd, ANGLE_QUARTER_TURN, false, 0);
    DC->flush();
    // The left end stays on (100, 50) and the other four pixels rise above it, covering rows 46 to
    // 50.
    expectOnlyRect(100, 46, 1, 5, INK);  // the right end turns up, as jointed parts do
}

TEST_F(DrawQueueTest, RotatedRequestIsMovedByTheCameraButNotItsCentre) {
    DC->camera.y1 = -100;
    const Rect place = point(100, -50);
    const Rect topLeft = point(0, 0);
    DC->add(red.data(), &place, &topLeft, 0, false, 1);
    DC->flush();
    // Only the place is shifted, -50 + 100 = 50. The centre is a point within the image, so moving
    // it too would displace the result.
    expectOnlyRect(100, 50, 3, 3, RED);
}

TEST_F(DrawQueueTest, SecondChapterPathScrollsEveryThirdFrame) {
    DC->camera.y1 = -5;
    DC->loadCameraPath(3);
    // Loading a path keeps the camera where it is; the scroll goes on from there.
    EXPECT_EQ(DC->camera.y1, -5);
    for (int frame = 1; frame <= NARROWING_FRAMES; ++frame) {
        const int before = DC->camera.y1;
        runFrames(1);
        // This counts on the frame counter starting the test at a multiple of three. Sixty frames
        // give twenty steps, from -5 to -25.
        ASSERT_EQ(before - DC->camera.y1, frame % 3 == 0 ? 1 : 0) << "frame " << frame;
    }
    EXPECT_EQ(DC->camera.y1, -25);
}

TEST_F(DrawQueueTest, StillPathsLeaveTheCamera) {
    for (int path : {0, 1, 2}) {
        DC->camera = Camera{1, 2, 3, 4};
        DC->loadCameraPath(path);
        runFrames(3);
        const Camera& c = DC->camera;
        EXPECT_TRUE(c.x1 == 1 && c.y1 == 2 && c.x2 == 3 && c.y2 == 4) << "path " << path;
    }
}

TEST_F(DrawQueueTest, EmptyFlushStillTravels) {
    DC->loadCameraPath(3);
    // Three is a frame on which this path scrolls, so one flush with no requests must move the
    // camera by one.
    G_gpTimer = 3;
    DC->flush();
    EXPECT_EQ(DC->camera.y1, -1);
}

TEST_F(DrawQueueTest, SecondHalfNarrowsThePlayfieldBehindBlackMargins) {
    DC->loadCameraPath(4);
    runFrames(1);
    EXPECT_EQ(G_minX, 1);
    EXPECT_EQ(G_maxX, 319);
    runFrames(NARROWING_FRAMES - 1);
    EXPECT_EQ(G_minX, 60);
    EXPECT_EQ(G_maxX, 260);
    EXPECT_EQ(DC->camera.y1, -20);
    fill(INK);
    // This request lies inside the left margin, and the columns are still expected to be black, so
    // the margins must cover what the queue draws.
    const Rect place = point(10, 100);
    DC->add(red.data(), &place, false, 0);
    // Thirty frames more than the narrowing takes: the edges must hold at 60 and 260.
    runFrames(30);
    EXPECT_EQ(G_minX, 60);
    EXPECT_EQ(G_maxX, 260);
    expectColumns(0, 60, COLOUR_BLACK);
    expectColumns(60, 200, INK);
    expectColumns(260, 60, COLOUR_BLACK);
}

TEST_F(DrawQueueTest, BossPathWidensThePlayfieldBack) {
    G_minX = 60;
    G_maxX = 260;
    DC->loadCameraPath(5);
    fill(INK);
    runFrames(1);
    EXPECT_EQ(G_minX, 59);
    EXPECT_EQ(G_maxX, 261);
    // Margins of 59 on both sides leave 320 - 118 = 202 columns of playfield.
    expectColumns(0, 59, COLOUR_BLACK);
    expectColumns(59, 202, INK);
    expectColumns(261, 59, COLOUR_BLACK);
    runFrames(NARROWING_FRAMES - 1);
    EXPECT_EQ(G_minX, 0);
    EXPECT_EQ(G_maxX, 320);
    fill(INK);
    // Once the edges are back at 0 and 320 they stop there and no black column is painted.
    runFrames(2);
    EXPECT_EQ(G_minX, 0);
    expectColumns(0, SCREEN_W, INK);
    EXPECT_EQ(DC->camera.y1, 0);
}

TEST_F(DrawQueueTest, RequestsPastTheLastSlotAreDrawnAtOnce) {
    const Rect queued = point(50, 50);
    for (int i = 0; i < DRAW_QUEUE_SLOTS; ++i) DC->add(red.data(), &queued, false, 0);
    const CameraTravel travel = DC->travel;
    // The overflow count is compared with its value here, so earlier overflows do not matter.
    const int overflows = G_drawQueueOverflows;
    const Rect late = point(200, 100);
    const Rect lateCentre = point(0, 0);
    DC->add(blue.data(), &late, false, 0);
    DC->add(blue.data(), &late, &lateCentre, 0, false, 0);
    EXPECT_EQ(DC->count, DRAW_QUEUE_SLOTS);
    EXPECT_EQ(G_drawQueueOverflows, overflows + 2);
    EXPECT_EQ(DC->travel, travel);
    EXPECT_EQ(changedIn(199, 99, 3, 3), 9);
    // The plain square ends at (201, 101), so this pixel can only come from the rotated request.
    EXPECT_EQ(changedIn(202, 102, 1, 1), 1);
    // The squares share 2 by 2 pixels, so the second adds 9 - 4 = 5.
    EXPECT_EQ(changed(), 9 + 5);  // the rotated one overlaps the plain one
    DC->flush();
    EXPECT_EQ(DC->count, 0);
    EXPECT_EQ(at(50, 50), RED);
    clear();
    // After a flush the slots are free again: this request waits for its flush and is not counted
    // as an overflow.
    DC->add(blue.data(), &queued, false, 0);
    EXPECT_EQ(changed(), 0);
    EXPECT_EQ(G_drawQueueOverflows, overflows + 2);
    DC->flush();
    expectOnlyRect(49, 49, 3, 3, BLUE);
}

}  // namespace
