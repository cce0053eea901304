/*
 * Takes down the state a game starts from, puts it back, and turns it into a fixed number of bytes
 * and back. Writing and reading both walk the fields through eachWord, so their order cannot drift
 * apart; the key bitmap follows the words.
 */
#include "platform/game_start.h"

#include <cstring>

namespace {

// A cursor over the bytes, used in one direction at a time with the other pointer null. It checks
// no bounds, so the buffer must hold GAME_START_BYTES.
struct Words {
    uint8_t* out;
    const uint8_t* in;
    size_t at = 0;

    void put(uint32_t value) {
        for (int i = 0; i < 4; ++i) out[at++] = uint8_t(value >> (8 * i));
    }
    uint32_t get() {
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= uint32_t(in[at++]) << (8 * i);
        return value;
    }
};

// Every field in one order, for writing (put) and for reading (get) alike.
template <typename Visit>
void eachWord(GameStart& start, Visit visit) {
    visit(start.clock);
    for (uint32_t& word : start.rand.words) visit(word);
    ScreenPacing& p = start.pacing;
    visit(p.baseFPS);
    visit(p.passBase);
    visit(p.rate.secondBase);
    visit(p.rate.FPScount);
    visit(p.rate.FPSdisp);
    visit(p.rate.secondCount);
    for (int i = 0; i < SCREEN_TIMERS; ++i) {
        visit(p.timerBase[i]);
        visit(p.timerValue[i]);
    }
}

// The words must end exactly here: a field added to eachWord needs its 4 bytes in GAME_START_BYTES
// too.
constexpr size_t KEY_BITMAP_AT = GAME_START_BYTES - KEY_COUNT / 8;

}  // namespace

GameStart currentGameStart(uint32_t clock, const uint8_t* keys) {
    GameStart start;
    start.clock = clock;
    start.rand = saveRandState();
    start.pacing = G_pacing;
    for (int code = 0; code < KEY_COUNT; ++code) start.keys[code] = keys[code] ? 1 : 0;
    return start;
}

void restoreGameStart(const GameStart& start) {
    loadRandState(start.rand);
    G_pacing = start.pacing;
}

void encodeGameStart(const GameStart& start, uint8_t* out) {
    // eachWord takes a changeable start, since reading writes through it.
    GameStart copy = start;
    Words words{out, nullptr};
    eachWord(copy, [&](auto& field) { words.put(uint32_t(field)); });
    // The bits are only ever ORed in, so the bytes are cleared first. Key 10 sets bit 2 of byte 1.
    memset(out + KEY_BITMAP_AT, 0, KEY_COUNT / 8);
    for (int code = 0; code < KEY_COUNT; ++code)
        if (start.keys[code]) out[KEY_BITMAP_AT + code / 8] |= uint8_t(1 << (code % 8));
}

bool decodeGameStart(const uint8_t* bytes, size_t size, GameStart* start) {
    if (size != GAME_START_BYTES) return false;
    *start = GameStart();
    Words words{nullptr, bytes};
    // The unary plus yields a plain value type to cast to, where the field itself would name a
    // reference.
    eachWord(*start, [&](auto& field) { field = decltype(+field)(words.get()); });
    for (int code = 0; code < KEY_COUNT; ++code)
        start->keys[code] = (bytes[KEY_BITMAP_AT + code / 8] >> (code % 8)) & 1;
    return true;
}
