#include "tools/dev/dev_level.h"

#include <algorithm>
#include <cstdio>

#include "level/level_stream.h"

namespace {

constexpr int COMMAND_MARK = -1;
constexpr int END_OF_GAME_MARK = -2;
constexpr int BATTLE_REPORT_MARK = -3;
constexpr int ENEMY_RECORD_SIZE = 9;

// Integers in the item that starts at index i: a command counts its -1, its length word and
// the length; markers are one integer; anything else starts an enemy record.
int itemSize(int i) {
    const int v = levelStream[i];
    if (v == COMMAND_MARK) return i + 1 < levelStreamLength ? levelStream[i + 1] + 2 : 1;
    if (v == END_OF_GAME_MARK || v == BATTLE_REPORT_MARK) return 1;
    return ENEMY_RECORD_SIZE;
}

}  // namespace

int levelCommand(int, char**) {
    for (int i = 0; i < levelStreamLength;) {
        const int end = std::min(levelStreamLength, i + std::max(1, itemSize(i)));
        for (int k = i; k < end; ++k) printf(k > i ? " %d" : "%d", levelStream[k]);
        printf("\n");
        i = end;
    }
    return 0;
}
