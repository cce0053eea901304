#pragma once
#include "effects/chain_notif.h"

constexpr int CHAIN_LENGTH = 3;
constexpr int CHAIN_NOTIF_SLOTS = 500;

// The game loop's side of the chain: the polarities of the chain in progress, in order, and
// the ring of bonus notifications it shows.
struct ChainState {
    int chainColours[CHAIN_LENGTH];
    ChainNotif* notifs;  // CHAIN_NOTIF_SLOTS of them
    int notifIndex;      // the next one to use
};

// Counts the frame's kills, in pool slot order, towards chains of three of one polarity, pays
// and announces every chain completed, empties G_killedThisFrame and raises G_maxChain.
void applyChainRule(ChainState* chain);
