/*
 * Draws the score, chain, power gauge and lives from the shared game state and Level, and keeps no
 * state of its own. Level::p must point to a player for the gauge and the lives, and Level::be to
 * a boss whenever Level::fightingBoss is set. The gauge is drawn slot by slot, with
 * power_fill_offsets shaping the lines inside a slot.
 */
#include "shell/hud.h"

#include "bosses/boss_enemy.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "player/player.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

namespace {

constexpr int CHAIN_ICON_PITCH = 18;
constexpr int CHAIN_ICON_Y = 12;
constexpr int SLOT_X = 5;
constexpr int SLOT_TOP = 40;
constexpr int SLOT_PITCH = 14;
constexpr int SLOT_BOTTOM_LINE = 50;
constexpr int LIVES_Y = 224;
constexpr int LIVES_TEXT_GAP = 2;
constexpr int LIVES_TEXT_Y = 226;

// Each unit of a slot is one line, from the slot's bottom line upwards.
struct FillLine {
    int left;
    int right;
};
const FillLine power_fill_offsets[POWER_PER_SLOT] = {{1, 2},  {1, 5},  {1, 8},  {1, 10}, {1, 10},
                                                     {1, 10}, {1, 10}, {3, 10}, {6, 10}, {9, 10}};

// Slot 0 is the topmost and holds the gauge's last units, so the index is reversed to find a
// slot's first unit. With G_power at 37, slot 8 starts at unit 30 and is not full, as 40 exceeds
// 37: seven lines are drawn, from y 162 up to 156.
void drawSlot(int s, uint16_t polarityColour, bool gaugeBlink) {
    drawSprite(image_entries[IMAGE_POWERSLOT], SLOT_X, SLOT_TOP + SLOT_PITCH * s);
    int slotBase = (POWER_SLOTS - 1 - s) * POWER_PER_SLOT;
    bool full = (POWER_SLOTS - s) * POWER_PER_SLOT <= G_power;
    uint16_t colour = gaugeBlink || !full ? polarityColour : COLOUR_WHITE;
    for (int m = 0; m < POWER_PER_SLOT && slotBase + m < G_power; ++m) {
        const FillLine& line = power_fill_offsets[m];
        drawHLine(SLOT_BOTTOM_LINE + SLOT_PITCH * s - m, line.left + SLOT_X, line.right + SLOT_X,
                  colour);
    }
}

}  // namespace

void drawScoreLine(const int chainColours[3]) {
    int x = 0;
    int y = 0;
    if (Level::fightingBoss) {
        drawStringF(&x, &y, 0, COLOUR_WHITE, COLOUR_BLACK, "Score : %d\nTime : %d", G_score,
                    Level::be->getTimeout());
        return;
    }
    drawStringF(&x, &y, 0, COLOUR_WHITE, COLOUR_BLACK, "Score : %d\n\n\n\nCH %d", G_score,
                G_chainStatus);
    // chainColours has three entries, so G_inChainCount must not exceed 3.
    for (int i = 0; i < G_inChainCount; ++i) {
        int id = chainColours[i] == 0 ? IMAGE_CHAIN_HIT_LIGHT : IMAGE_CHAIN_HIT_SHADOW;
        drawSprite(image_entries[id], CHAIN_ICON_PITCH * i, CHAIN_ICON_Y);
    }
}

// Fills from the bottom slot up; full slots blink between the polarity colour and white.
void drawPowerGauge(bool gaugeBlink) {
    uint16_t polarityColour = Level::p->getPolarity() ? SHADOW_GAUGE : LIGHT_GAUGE;
    for (int s = POWER_SLOTS - 1; s >= 0; --s) drawSlot(s, polarityColour, gaugeBlink);
}

void drawLives() {
    Image icon = image_entries[IMAGE_LIVES];
    drawSprite(icon, 0, LIVES_Y);
    int x = imageWidth(icon) + LIVES_TEXT_GAP;
    int y = LIVES_TEXT_Y;
    drawChar(&x, &y, x, 'x', COLOUR_WHITE, COLOUR_BLACK);
    // One less than the lives left: 3 lives show as 2, and 0 stays 0 instead of becoming -1.
    drawDecimal(&x, &y, max(0, Level::p->getLives() - 1), COLOUR_WHITE, COLOUR_BLACK);
}
