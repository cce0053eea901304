#include "bosses/boss_data.h"

BossData createBossData(int id) {
    return BossData{id};
}
