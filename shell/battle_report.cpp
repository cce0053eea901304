/*
 * Draws the report one frame per call, paced by G_gpTimer. Until the black box is full size each
 * call only enlarges it and holds the timer at zero; after that each call clears the buffer and
 * rebuilds the lines that are due. The pen position x, y runs through all the writing helpers, so
 * the lines must be drawn in order.
 */
#include "shell/battle_report.h"

#include "bosses/boss_enemy.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "shell/services/game_state.h"
#include "shell/services/input.h"
#include "shell/services/sound.h"

namespace {

constexpr int FULL_H = SCREEN_H / 2;
constexpr int FULL_W = SCREEN_W / 2;
constexpr int WIDEN_STEP = 2;
constexpr int TITLE_Y = 16;
constexpr int LINE_GAP = 16;
constexpr int BONUS_FRAME = 64;
constexpr int SCORE_FRAME = 128;
constexpr int LEAVE_FRAME = 192;
constexpr int FADE_MS = 2000;
constexpr int BONUS_PER_SECOND = 10000;

const char* const string_results[] = {"BATTLE REPORT\n\n\n",
                                      "Boss destroy bonus\n\n",
                                      "Score (this chapter)\n\n",
                                      "Max ",
                                      " chains\n\n",
                                      "Grade\n\n"};
const char* const string_dotEater = "Dot eater !";

enum ResultLine { TITLE, BONUS, SCORE, MAX, CHAINS, GRADE };

int centred(int width) {
    return (SCREEN_W - width) / 2;
}

// margin is where the pen continues after a line break in text, so callers centre it for the line
// that follows.
void write(int* x, int* y, int margin, const char* text) {
    drawString(x, y, margin, text, COLOUR_WHITE, COLOUR_BLACK);
}

void number(int* x, int* y, int n) {
    drawDecimal(x, y, n, COLOUR_WHITE, COLOUR_BLACK);
}

bool openBox(BattleReport* report) {
    if (report->reportH >= FULL_H && report->reportW >= FULL_W) return true;
    if (report->reportH < FULL_H) {
        report->reportH += 1;
    } else if (report->reportW < FULL_W) {
        report->reportW += WIDEN_STEP;
    }
    fillRect(FULL_W - report->reportW, FULL_H - report->reportH, 2 * report->reportW + 1,
             2 * report->reportH, COLOUR_BLACK);
    // The line frames count from here, so the title stands alone until the timer passes 64. An
    // already open box returns above and leaves the timer as it is.
    G_gpTimer = 0;
    return false;
}

void drawChapterLines(BattleReport* report, int* x, int* y) {
    // Runs on every frame that shows the score line; clearing the bonus at once makes it count a
    // single time.
    G_score += report->bossBonus;
    report->bossBonus = 0;
    *x = centred(stringWidth(string_results[SCORE]));
    *y += LINE_GAP;
    write(x, y, centred(numberWidth(G_score)), string_results[SCORE]);
    number(x, y, G_score);
    *x = centred(stringWidth(string_results[MAX]) + stringWidth(string_results[CHAINS]) +
                 numberWidth(G_maxChain));
    *y += LINE_GAP;
    write(x, y, 0, string_results[MAX]);
    number(x, y, G_maxChain);
    write(x, y, centred(stringWidth(string_results[GRADE])), string_results[CHAINS]);
    write(x, y, centred(stringWidth(string_dotEater)), string_results[GRADE]);
    if (!G_hasFiredOnce) write(x, y, *x, string_dotEater);
}

}  // namespace

// Needs Level::be on each report frame past BONUS_FRAME, so the boss object must outlast the
// report.
int bossTimeBonus() {
    return Level::be->getTimeout() * BONUS_PER_SECOND;
}

void drawBattleReport(BattleReport* report, int actionBits) {
    if (!openBox(report)) return;
    clearBufferB();
    int x = centred(stringWidth(string_results[TITLE]));
    int y = TITLE_Y;
    write(&x, &y, centred(stringWidth(string_results[BONUS])), string_results[TITLE]);
    if (G_gpTimer > BONUS_FRAME) {
        int bonus = bossTimeBonus();
        Level::soundSystem->fadeOutMusic(FADE_MS, nullptr);
        write(&x, &y, centred(numberWidth(bonus)), string_results[BONUS]);
        number(&x, &y, bonus);
    }
    if (G_gpTimer > SCORE_FRAME) drawChapterLines(report, &x, &y);
    // SCORE_FRAME is the smaller limit, so the boss bonus has been paid by the time fire can end
    // the report.
    if (G_gpTimer > LEAVE_FRAME && (actionBits & ACTION_FIRE)) {
        G_maxChain = 0;
        Level::phase = PHASE_SCRIPT;
    }
}
