#include "effects/chain_notif.h"

#include "platform/draw.h"

namespace {

constexpr int LARGEST_CHAIN_BONUS = 100 << 8;
constexpr int SHOW_FRAMES = 16;
constexpr int TEXT_LINE = 8;
constexpr uint16_t COLOUR_ORANGE = 0xFBE0;
constexpr uint16_t COLOUR_RED = 0xF800;

}  // namespace

void ChainNotif::activate(int x, int y, int value) {
    this->x = baseX = x;
    this->y = y;
    this->value = value;
    timer = SHOW_FRAMES;
    isMaxChain = value == LARGEST_CHAIN_BONUS;
}

void ChainNotif::handle() {
    if (timer == 0) return;
    if (isMaxChain) {
        y -= TEXT_LINE;
        // The newline brings the text back to its start one line down, onto the number's line.
        drawString(&x, &y, x, "max chain\n", COLOUR_WHITE, COLOUR_BLACK);
    }
    drawDecimal(&x, &y, value, COLOUR_ORANGE, COLOUR_RED);
    x = baseX;
    --timer;
}
