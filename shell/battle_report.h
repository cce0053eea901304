#pragma once

// The report after a boss: a black box opens once per game, then the lines come in on a timer.
struct BattleReport {
    int reportH = 0;  // half sizes of the opening box; they keep their final values
    int reportW = 0;
    int bossBonus = 0;  // paid into the score when the score line appears
};

// What a beaten boss pays: 10000 for every whole second left on its fight clock.
int bossTimeBonus();

void drawBattleReport(BattleReport* report, int actionBits);
