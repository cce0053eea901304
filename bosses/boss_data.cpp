/*
 * Holds the numbers and callbacks of each boss in constant tables, one row per boss, and gathers
 * one boss's rows into a BossData. The rows are handed over as pointers into these tables, which
 * BossEnemy::activate then keeps for the fight.
 */
#include "bosses/boss_data.h"

#include "bosses/boss1.h"
#include "bosses/boss2.h"

const int bossHPperBar[BOSS_COUNT] = {400, 300};
const int bossPatternsNb[BOSS_COUNT] = {3, 1};
// The second boss's weak points hold its hit points: its intro sets them.
const int bossHPperPat[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {{300, 400, 1200}, {0, 0, 0}};
// For the first boss the clock starts at 120 seconds, and getPatternID calls for pattern 1 at 80
// seconds left and pattern 2 at 40, unless lost hit points have called for them earlier.
const int bossTimeoutPerPat[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {{120, 80, 40}, {120, 0, 0}};

const BossCallback bossICBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {
    {boss1_icb1, boss1_icb2, boss1_icb2},
    {boss2_icb, nullptr, nullptr},
};
const BossCallback bossCBdata[BOSS_COUNT] = {boss1_cb, boss2_cb};
const BossCollisionCallback bossCCBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {
    {boss1_ccb1, boss1_ccb2, boss1_ccb3},
    {boss2_ccb, nullptr, nullptr},
};
// BossEnemy::handle calls the current pattern's entry without a null test, so currentPattern must
// stay below patternsNb.
const BossPlayerCollisionCallback bossPCCBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {
    {boss1_pccb1, boss1_pccb2, boss1_pccb3},
    {boss2_pccb, nullptr, nullptr},
};
const BossFragmentCallback bossDCBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {
    {boss1_dcb1, boss1_dcb2, boss1_dcb3},
    {boss2_dcb, nullptr, nullptr},
};
const BossFragmentCallback bossACBdata[BOSS_COUNT][BOSS_PATTERN_SLOTS] = {
    {boss1_acb1, boss1_acb2, boss1_acb3},
    {boss2_acb, nullptr, nullptr},
};

// The id indexes every table unchecked, so it must be 0 or 1.
BossData createBossData(int id) {
    return BossData{
        .id = id,
        .HPperBar = bossHPperBar[id],
        .cb = bossCBdata[id],
        .patternsNb = bossPatternsNb[id],
        .HPperPat = bossHPperPat[id],
        .timeoutPerPat = bossTimeoutPerPat[id],
        .icb = bossICBdata[id],
        .ccb = bossCCBdata[id],
        .dcb = bossDCBdata[id],
        .acb = bossACBdata[id],
        .pccb = bossPCCBdata[id],
    };
}
