#include "shell/startup.h"

#include "platform/draw.h"
#include "platform/screen.h"

namespace {

// Until the title screen exists: a card that exercises the drawing layer.
void drawTestCard() {
    clearBuffer(0x3186);
    for (int i = 0; i < 8; ++i)
        fillRect(20 + i * 35, 20, 30, 60, r5g6b5(i * 36, 255 - i * 36, 128));
    fillCircle(80, 150, 30, COLOUR_WHITE);
    fillEllipse(220, 150, 50, 25, COLOUR_BLACK);
    drawLine(0, 239, 319, 0, 0xF800);
    int x = 8;
    int y = 200;
    drawString(&x, &y, 8, "Velmora test card - Escape quits", COLOUR_WHITE, COLOUR_BLACK);
}

}  // namespace

int SDL_main(int, char**) {
    initBuffering();
    while (!G_keys[KEY_ESCAPE]) {
        drawTestCard();
        updateScreen();
        constrainFrameRate(60);
    }
    deinitBuffering();
    return 0;
}
