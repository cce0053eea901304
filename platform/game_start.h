#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/rand_state.h"
#include "platform/screen.h"

// Where the machine stood when a game started, as far as the game can tell: the clock, rand(),
// the screen's pacing and the keys held. A replay of one game begins from it, without the
// title and the menus that led there.
struct GameStart {
    uint32_t clock = 0;
    RandState rand;
    ScreenPacing pacing;
    uint8_t keys[KEY_COUNT] = {};  // nonzero while held
};

// Its bytes in a replay: fixed-width little-endian words (the clock, rand's, the two slots, the
// rate's four, each timer's two), then the keys as a bitmap.
constexpr size_t GAME_START_BYTES =
    4 * (1 + RAND_STATE_WORDS + 2 + 4 + 2 * SCREEN_TIMERS) + KEY_COUNT / 8;

// The state now, with the clock and the keys the game was last given.
GameStart currentGameStart(uint32_t clock, const uint8_t* keys);
// Puts rand() and the pacing back as they were (the clock and the keys are the playback's).
void restoreGameStart(const GameStart& start);

void encodeGameStart(const GameStart& start, uint8_t* out);
// False when size is not GAME_START_BYTES.
bool decodeGameStart(const uint8_t* bytes, size_t size, GameStart* start);
