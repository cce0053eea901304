#pragma once

// What a boss is started with, by boss number (0 for the first chapter, 1 for the second).
struct BossData {
    int id;
};

BossData createBossData(int id);
