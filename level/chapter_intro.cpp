#include "level/chapter_intro.h"

#include "assets/images.h"
#include "effects/particles.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "player/player.h"
#include "shell/services/game_state.h"

namespace {

constexpr int BAND_WIDTH = 120;
constexpr int PULSE_FRAME = BAND_WIDTH + 1;  // the first frame with the full band
constexpr int INTRO_FRAMES = 384;
constexpr int TITLE_X = 30;
constexpr int TITLE_Y = 60;
constexpr int KANJI_X = 30;
constexpr int KANJI_Y = 80;

void drawTitleCard() {
    if (G_gpTimer == PULSE_FRAME) {
        G_particles->pulse(Level::p->getx(), Level::p->gety(), Level::p->getPolarity());
    }
    // Only chapters with a caption of their own get one; any other index would read past it.
    const int chapter = Level::chapterNum;
    if (chapter >= 0 && chapter < LEVEL_TITLE_COUNT) {
        int x = TITLE_X;
        int y = TITLE_Y;
        drawString(&x, &y, TITLE_X, levelStrs[chapter], COLOUR_WHITE, COLOUR_BLACK);
    }
    if (chapter >= 0 && chapter < LEVEL_KANJI_COUNT)
        drawSprite(levelKanjis[chapter], KANJI_X, KANJI_Y);
}

}  // namespace

const char* const levelStrs[LEVEL_TITLE_COUNT] = {
    "Chapter 1\nIdeal",   "Chapter 2\nTrial",          "Chapter 3\nFaith",
    "Chapter 4\nReality", "Chapter 5\nMetempsychosis",
};

const Image levelKanjis[LEVEL_KANJI_COUNT] = {image_kanji_1, image_kanji_2};

// The band slides in one pixel a frame, then carries the title card until the intro ends.
void Level::intro1() {
    fillRect(0, 0, currentW, SCREEN_H, COLOUR_BLACK);
    if (currentW < BAND_WIDTH)
        ++currentW;
    else
        drawTitleCard();
    if (G_gpTimer > INTRO_FRAMES) {
        DC->camera = Camera{};
        phase = PHASE_SCRIPT;
    }
}

void Level::intro2() {
    intro1();
}

// No further chapter has a title card: these intros never end on their own.
void Level::intro3() {}

void Level::intro4() {}

void Level::intro5() {}
