#include "level/drawing_candidates.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "shell/services/game_state.h"

namespace {

constexpr int SCROLL_PERIOD = 3;     // the second chapter scrolls one pixel every third frame
constexpr int NARROWED_MARGIN = 60;  // each side's margin once the playfield has narrowed

void fitPlayfield() {
    G_maxX = SCREEN_W - G_minX;
}

void drawMargins() {
    fillRect(0, 0, G_minX, SCREEN_H, COLOUR_BLACK);
    fillRect(G_maxX, 0, SCREEN_W - G_maxX, SCREEN_H, COLOUR_BLACK);
}

}  // namespace

const CameraTravel camTrav[CAMERA_PATH_COUNT] = {
    cthIntro1, cthChap1, cthIntro2, cthChap2, cthChap2_2, cthChap2_boss,
};

// The first chapter and both openings keep the camera where it is.
void cthIntro1(Camera*) {}

void cthChap1(Camera*) {}

void cthIntro2(Camera*) {}

void cthChap2(Camera* camera) {
    if (G_gpTimer % SCROLL_PERIOD == 0) --camera->y1;
}

void cthChap2_2(Camera* camera) {
    cthChap2(camera);
    if (G_minX < NARROWED_MARGIN) ++G_minX;
    fitPlayfield();
    drawMargins();
}

void cthChap2_boss(Camera*) {
    if (G_minX > 0) --G_minX;
    fitPlayfield();
    if (G_minX > 0) drawMargins();
}
