/*
 * Folds the kills left in G_killedThisFrame into a chain that carries over from frame to frame.
 * G_inChainCount is the progress within the current chain and G_chainStatus the number completed
 * in a row. A kill of the wrong polarity ends the row and becomes the first of a new chain, while
 * Player::hurt clears both counts.
 */
#include "shell/chain_rules.h"

#include "enemies/enemies_array.h"
#include "level/level.h"
#include "platform/fixed.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"

namespace {

constexpr int NO_KILL = -1;
constexpr int FIRST_CHAIN_BONUS = 100;
constexpr int MOST_BONUS_DOUBLINGS = 8;

// Shows the bonus where the completing enemy died; the other pending kills are spent unseen.
void consumeKillRecord(ChainState* chain, int completingSlot, int bonus) {
    DestroyedEnemies& record = Level::enemiesArray->destroyedEnemies;
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        if (!record.relevant[slot]) continue;
        if (slot == completingSlot) {
            chain->notifs[chain->notifIndex].activate(record.x[slot], record.y[slot], bonus);
            chain->notifIndex = (chain->notifIndex + 1) % CHAIN_NOTIF_SLOTS;
        }
        record.relevant[slot] = false;
    }
}

void completeChain(ChainState* chain, int slot) {
    // Doubles with each chain in a row, then levels off: status 0 pays 100, 3 pays 800, 8 and
    // above 25600.
    const int bonus = FIRST_CHAIN_BONUS << min(G_chainStatus, MOST_BONUS_DOUBLINGS);
    G_score += bonus;
    consumeKillRecord(chain, slot, bonus);
    ++G_chainStatus;
    playSound(SOUND_CHAIN);
}

void countKill(ChainState* chain, int slot, int polarity) {
    // A finished chain closes before the colours are compared, so the next may change colour.
    if (G_inChainCount == CHAIN_LENGTH) {
        // Only the progress is cleared here, so the row of completed chains goes on growing.
        G_inChainCount = 0;
    } else if (G_inChainCount > 0 && chain->chainColours[G_inChainCount - 1] != polarity) {
        G_inChainCount = 0;
        G_chainStatus = 0;
    }
    // The index is 0 to 2, since a count of 3 was cleared above.
    chain->chainColours[G_inChainCount] = polarity;
    ++G_inChainCount;
    if (G_inChainCount == CHAIN_LENGTH) completeChain(chain, slot);
}

}  // namespace

void applyChainRule(ChainState* chain) {
    for (int slot = 0; slot < ENEMY_SLOTS; ++slot) {
        if (G_killedThisFrame[slot] == NO_KILL) continue;
        countKill(chain, slot, G_killedThisFrame[slot]);
        G_killedThisFrame[slot] = NO_KILL;
    }
    G_maxChain = max(G_chainStatus, G_maxChain);
}
