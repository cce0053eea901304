/*
 * Checks how background layers are placed, scaled, scrolled and stacked, by drawing them into the
 * fixture's frame and reading pixels back. Coded images give each pixel its own value, so a screen
 * pixel tells which image pixel it came from. Positions and scrolls are fixed point with 256 to
 * the pixel, and 256 is also the neutral parallax and step. The y given to a layer is the row of
 * the image's middle, so its top lies half the height above.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "level/background_scroller.h"
#include "level/level.h"
#include "platform/screen.h"
#include "tests/fixture_images.h"
#include "tests/frame_fixture.h"

namespace {

// Every pixel a colour of its own: the pixel in row j and column i is j * w + i + 1.
std::vector<uint16_t> codedImage(int w, int h) {
    // An image starts with its width, height and transparent colour; the pixels follow from index
    // 3.
    std::vector<uint16_t> image = {uint16_t(w), uint16_t(h), FIXTURE_TRANSPARENT};
    // Codes must fit in 16 bits: the largest image here, 320 by 120, ends at 38400.
    for (int i = 0; i < w * h; ++i) image.push_back(uint16_t(i + 1));
    return image;
}

// In C++ the remainder takes the sign of v, so n is added before a second one: for -7 and 50, -7
// becomes 43.
int wrap(int v, int n) {
    return ((v % n) + n) % n;
}

struct ImagePoint {
    int column;
    int row;
};

class BackgroundTest : public FrameTest {
protected:
    // The stack is static and its layers point into images local to a test, so it must not outlive
    // the test.
    void TearDown() override {
        Level::bgStack.clear();
        FrameTest::TearDown();
    }

    // The constructor prints the image's size; the capture keeps that out of the test output. The
    // layer points into the image, which must therefore outlive any drawing.
    static BackgroundScroller layer(const std::vector<uint16_t>& image, int x, int y,
                                    int parallax = 256, int step = 256, int handler = 0) {
        testing::internal::CaptureStdout();
        BackgroundScroller made(image.data(), x, y, parallax, step, handler);
        testing::internal::GetCapturedStdout();
        return made;
    }

    // Every screen pixel shows the coded image's pixel that the mapping names.
    void expectShows(const std::vector<uint16_t>& image,
                     const std::function<ImagePoint(int, int)>& shown) const {
        const int w = image[0];
        for (int row = 0; row < SCREEN_H; ++row)
            for (int column = 0; column < SCREEN_W; ++column) {
                const ImagePoint p = shown(column, row);
                // The assertion ends this function at the first wrong pixel, so a shifted image
                // gives one message and not one per pixel.
                ASSERT_EQ(at(column, row), p.row * w + p.column + 1)
                    << "at (" << column << ", " << row << ")";
            }
    }

    // Screen point (left, top) shows the image's pixel (0, 0), and the image tiles from there.
    void expectTiled(const std::vector<uint16_t>& image, int left, int top) const {
        expectShows(image, [&](int column, int row) {
            // With left at -7 and a width of 50, screen column 0 shows image column 7.
            return ImagePoint{wrap(column - left, image[0]), wrap(row - top, image[1])};
        });
    }
};

TEST_F(BackgroundTest, ConstructionCentresTheImageOnTheGivenRowAndReportsItsSize) {
    const std::vector<uint16_t> image = solidImage(320, 117, 0x0042);
    testing::internal::CaptureStdout();
    const BackgroundScroller made(image.data(), 7, 120, 187, 256, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Background dimensions : 320, 117\n");
    EXPECT_EQ(made.x, 7 * 256);
    // Half of 117 is rounded down to 58, so the top row is 62, or 15872 in fixed point.
    EXPECT_EQ(made.y, (120 - 58) * 256);
    EXPECT_EQ(made.scrollX, 0);
    EXPECT_EQ(made.scrollY, 0);
    EXPECT_EQ(made.pixels, image.data() + 3);
    EXPECT_EQ(made.w, 320);
    EXPECT_EQ(made.h, 117);
    EXPECT_EQ(made.transparentColor, FIXTURE_TRANSPARENT);
    EXPECT_EQ(made.parallax, 187);
    EXPECT_EQ(made.step, 256);
    // The constructor's last argument, 1, is an index into bgHandle.
    EXPECT_EQ(made.handler, &cb_bgHandle_2_2);
    EXPECT_EQ(bgHandle[0], &cb_bgHandle_default);
    EXPECT_EQ(bgHandle[1], &cb_bgHandle_2_2);
}

// In a 1 by 1 image every position wraps to the same pixel, so any gap would come from the drawing
// loop itself, even with a step or parallax of 0.
TEST_F(BackgroundTest, OnePixelLayerPaintsTheWholeScreenWhereverItIsPlaced) {
    const std::vector<uint16_t> image = solidImage(1, 1, INK);
    struct Placement {
        int x, y, parallax, step;
        Fixed scrollY;
    };
    for (const Placement& p : std::vector<Placement>{
             {0, 0, 0, 0, 0}, {37, -90, 128, 256, 5000}, {-5, 500, 256, 0, -77}}) {
        clear();
        BackgroundScroller made = layer(image, p.x, p.y, p.parallax, p.step);
        made.scrollY = p.scrollY;
        made.draw();
        EXPECT_EQ(changed(), SCREEN_PIXELS) << "placed at " << p.x << ", " << p.y;
    }
}

TEST_F(BackgroundTest, TheScriptRowHoldsTheMiddleOfTheImage) {
    const std::vector<uint16_t> image = codedImage(320, 120);
    layer(image, 0, 120).draw();
    // Row 60 is the middle of 120 rows, and its first pixel has the code 19201.
    EXPECT_EQ(at(0, 120), 60 * 320 + 1);
    expectTiled(image, 0, 60);
}

TEST_F(BackgroundTest, NegativePlacementsAndScrollsStillTile) {
    const std::vector<uint16_t> image = codedImage(50, 40);
    struct Case {
        int x, y;
        Fixed scrollX, scrollY;
        int parallax;
        int left, top;  // where the image's pixel (0, 0) lands
    };
    // The top is y minus 20, half the height, plus the scroll times parallax / 256. In the fourth
    // case -512 doubles and reverses the scroll: 10 and 30 pixels become -20 and -60. In the last
    // a parallax of 0 leaves the placement alone, -999 - 20 = -1019.
    for (const Case& c : std::vector<Case>{
             {-7, 5, 0, 0, 256, -7, -15},
             {3, -300, 0, 0, 256, 3, -320},
             {0, 20, -13 * 256, -45 * 256, 256, -13, -45},
             {0, 20, 10 * 256, 30 * 256, -512, -20, -60},
             {-1001, -999, 0, 0, 0, -1001, -1019},
         }) {
        clear();
        BackgroundScroller made = layer(image, c.x, c.y, c.parallax);
        made.scrollX = c.scrollX;
        made.scrollY = c.scrollY;
        made.draw();
        SCOPED_TRACE("image origin at " + std::to_string(c.left) + ", " + std::to_string(c.top));
        expectTiled(image, c.left, c.top);
    }
}

TEST_F(BackgroundTest, StepScalesTheImageOnScreen) {
    const std::vector<uint16_t> image = codedImage(64, 48);
    // How far the image advances per screen pixel, in 256ths: 128 shows each image pixel twice,
    // 512 skips every other one, and 0 stays on the first.
    struct Case {
        int step;
        std::function<ImagePoint(int, int)> shown;
    };
    const std::vector<Case> cases = {
        {128,
         [](int c, int r) {
             return ImagePoint{(c / 2) % 64, (r / 2) % 48};
         }},
        {512,
         [](int c, int r) {
             return ImagePoint{(2 * c) % 64, (2 * r) % 48};
         }},
        {0,
         [](int, int) {
             return ImagePoint{0, 0};
         }},
    };
    for (const Case& c : cases) {
        clear();
        // y 24 puts the image's top row on screen row 0.
        layer(image, 0, 24, 256, c.step).draw();
        SCOPED_TRACE("step " + std::to_string(c.step));
        expectShows(image, c.shown);
    }
}

TEST_F(BackgroundTest, TransparentPixelsKeepWhatIsUnderneath) {
    std::vector<uint16_t> image = solidImage(2, 1, INK);
    image[4] = FIXTURE_TRANSPARENT;  // the right column
    std::fill(frame.begin(), frame.end(), 0x0777);
    layer(image, 0, 0).draw();
    // Even columns are INK and odd ones keep the fill. The far columns and row 239 show that the 2
    // by 1 image repeats both across and down.
    for (int column : {0, 1, 2, 3, 318, 319}) {
        EXPECT_EQ(at(column, 0), column % 2 ? 0x0777 : INK) << column;
        EXPECT_EQ(at(column, 239), column % 2 ? 0x0777 : INK) << column;
    }
}

TEST_F(BackgroundTest, ScrollSpeedFollowsTheParallax) {
    const std::vector<uint16_t> image = codedImage(40, 60);
    struct Case {
        int parallax;
        int moved;  // pixels down after ten frames
    };
    for (const Case& c : std::vector<Case>{{0, 0}, {128, 5}, {256, 10}, {384, 15}, {512, 20}}) {
        clear();
        // A y of 30, half the height, puts the top on row 0, so the final offset is the scroll
        // alone. Ten frames add 2560 to scrollY; at parallax 128 that is 1280, or 5 pixels.
        Level::bgStack = {layer(image, 0, 30, c.parallax)};
        for (int frame = 0; frame < 10; ++frame) Level::updateBg();
        // updateBg has drawn as well, before its last advance, so the frame is cleared to judge
        // only the draw that follows.
        clear();
        Level::bgStack[0].draw();
        SCOPED_TRACE("parallax " + std::to_string(c.parallax));
        expectTiled(image, 0, c.moved);
    }
}

TEST_F(BackgroundTest, AfterImageHeightFramesThePictureRepeats) {
    const std::vector<uint16_t> image = codedImage(320, 60);
    Level::bgStack = {layer(image, 0, 0)};
    Level::updateBg();
    // Drawn at scroll 0. The loop then draws offsets 1 to 59, each different, and the last update
    // draws offset 60, which is 0 again for an image 60 rows high.
    const std::vector<uint16_t> first = frame;
    for (int i = 1; i < 60; ++i) {
        Level::updateBg();
        ASSERT_NE(frame, first) << "frame " << i;
    }
    Level::updateBg();
    EXPECT_EQ(frame, first);
}

TEST_F(BackgroundTest, SecondHandlerWrapsToZeroOnItsHundredSixtiethFrame) {
    // The image is a temporary that ends with this statement, so this layer must not be drawn.
    BackgroundScroller made = layer(solidImage(1, 1, INK), 0, 0, 192, 256, 1);
    for (int frame = 1; frame < 160; ++frame) {
        made.handler(&made);
        ASSERT_EQ(made.scrollY, frame * 256);
    }
    // This is 159 * 256; one more step would make 40960, and there this handler returns to 0.
    EXPECT_EQ(made.scrollY, 40704);
    made.handler(&made);
    EXPECT_EQ(made.scrollY, 0);
    made.handler(&made);
    EXPECT_EQ(made.scrollY, 256);
}

TEST_F(BackgroundTest, DefaultHandlerKeepsCounting) {
    BackgroundScroller made = layer(solidImage(1, 1, INK), 0, 0);
    // The value from which the second handler wraps; the default one goes on to 40960.
    made.scrollY = 40704;
    made.handler(&made);
    EXPECT_EQ(made.scrollY, 40960);
    EXPECT_EQ(made.scrollX, 0);
}

TEST_F(BackgroundTest, EmptyStackLeavesTheFrameAlone) {
    std::fill(frame.begin(), frame.end(), INK);
    Level::updateBg();
    // With no layers the update neither draws nor clears, so the whole fill is still there.
    EXPECT_EQ(changed(), SCREEN_PIXELS);
    EXPECT_EQ(at(100, 100), INK);
}

TEST_F(BackgroundTest, UpdateDrawsEachLayerInOrderThenAdvancesIt) {
    std::vector<uint16_t> top = solidImage(1, 2, 0x0055);
    top[3] = FIXTURE_TRANSPARENT;  // even rows let the bottom layer through
    const std::vector<uint16_t> bottom = solidImage(1, 1, INK);
    // Stack order is drawing order: reversed, the solid INK layer would cover the other one. The
    // top layer is 2 rows high, so a y of 1 puts its first row on screen row 0.
    Level::bgStack = {layer(bottom, 0, 0), layer(top, 0, 1)};
    Level::updateBg();
    // Drawn at scroll 0: the top layer's opaque row lands on odd rows.
    EXPECT_EQ(at(5, 0), INK);
    EXPECT_EQ(at(5, 1), 0x0055);
    EXPECT_EQ(Level::bgStack[0].scrollY, 256);
    EXPECT_EQ(Level::bgStack[1].scrollY, 256);
    Level::updateBg();
    // The second draw uses the scroll of 256 left by the first update, one pixel down, so the
    // opaque row has moved to the even rows.
    EXPECT_EQ(at(5, 0), 0x0055);
    EXPECT_EQ(at(5, 1), INK);
}

}  // namespace
