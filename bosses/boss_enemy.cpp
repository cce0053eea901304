#include "bosses/boss_enemy.h"

#include <climits>

#include "level/level.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/player.h"

const uint16_t color_HPbars[HP_BAR_COLOURS] = {
    0xF800, 0xFD20, 0xFFE0, 0xAFE5, 0x03E0, 0x07E0, 0x07FF, 0x000F,
    0x001F, 0x780F, 0xF81F, 0x7BE0, 0x7BEF, 0xFFFF, 0x0000, 0x0000,
};

namespace {

constexpr int HP_BAR_X = 316;
constexpr int HP_BAR_W = 4;
constexpr int HP_BAR_BOTTOM = 239;  // the strip's last row is left unpainted
constexpr unsigned FIGHT_CLOCK = 1;
constexpr int ONE_SECOND_MS = 1000;

// The lower part of the strip is the bar being used up; above it shows the next one down.
void drawHPBar(const BossEnemy& boss) {
    const int left =
        boss.HP - getHPsum(boss.HPperPat, boss.currentPattern + 1, boss.patternsNb - 1);
    const int bars = left / boss.HPperBar + 1;
    const int rest = left % boss.HPperBar;
    const int top = SCREEN_H + (rest * -SCREEN_H) / boss.HPperBar;
    fillRect(HP_BAR_X, 0, HP_BAR_W, top, color_HPbars[bars - 1]);
    fillRect(HP_BAR_X, top, HP_BAR_W, HP_BAR_BOTTOM - top, color_HPbars[bars]);
}

// The clock counts wall-clock seconds, whatever the frame rate.
void runFightClock(BossEnemy& boss) {
    if (timer_read(FIGHT_CLOCK) != 0) return;
    boss.timeout -= 1;
    timer_load(FIGHT_CLOCK, ONE_SECOND_MS);
}

}  // namespace

void BossEnemy::activate(const BossData* data) {
    id = data->id;
    HPperBar = data->HPperBar;
    for (int& r : internal) r = 0;
    patternsNb = data->patternsNb;
    HPperPat = data->HPperPat;
    timeoutPerPat = data->timeoutPerPat;
    icb = data->icb;
    cb = data->cb;
    ccb = data->ccb;
    dcb = data->dcb;
    acb = data->acb;
    pccb = data->pccb;
    currentPattern = 0;
    fighting = false;
    introStarted = false;
    *hurtable = false;
    timeout = timeoutPerPat[0];
    damaged = false;
    angle = 0;
    parts.clear();
    // Each fight starts from the screen's own coordinates and with no wait of the last one.
    camRel = 0;
    waitBase = NO_WAIT;
}

bool BossEnemy::handle() {
    if (fighting) {
        drawHPBar(*this);
        *hurtable = true;
        cb(this);
        if (Level::p->isHurtable() && pccb[currentPattern](this)) Level::p->hurt();
        runFightClock(*this);
        if (timeout == 0) HP = 0;  // time is up: beaten, with no time left to pay for
    } else {
        *hurtable = false;
        const BossCallback intro = icb[currentPattern];
        if (intro) intro(this);
    }
    return HP < 1;
}

int BossEnemy::getDistance(PowerFragment* fragment) {
    const BossFragmentCallback distanceCallback = dcb ? dcb[currentPattern] : nullptr;
    return distanceCallback ? distanceCallback(this, fragment) : INT_MAX;
}

int BossEnemy::getAngle(PowerFragment* fragment) {
    const BossFragmentCallback angleCallback = acb ? acb[currentPattern] : nullptr;
    return angleCallback ? angleCallback(this, fragment) : -1;
}

int getHPsum(const int* values, int from, int to) {
    int sum = 0;
    for (int i = from; i <= to; ++i) sum += values[i];
    return sum;
}

int getPatternID(BossEnemy* boss) {
    const int n = boss->patternsNb;
    int hpPattern = -1;
    int timePattern = -1;
    int i = 0;
    for (; i < n; ++i) {
        if (hpPattern < 0 && boss->HP > getHPsum(boss->HPperPat, i, n - 1)) hpPattern = i - 1;
        if (timePattern < 0 && boss->timeout > boss->timeoutPerPat[i]) timePattern = i - 1;
        if (hpPattern >= 0 && timePattern >= 0) return max(hpPattern, timePattern);
    }
    return i - 1;
}
