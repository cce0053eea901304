/*
 * Runs the game with no window: time is a counter that pumps, delays and headlessClockTo move on,
 * and input comes from scripts stamped in that time. A pump moves the clock first, then applies
 * the events that have come due, so a delay alone changes no key. The backend's entries and the
 * setters share one state object.
 */
#include <cstring>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/screen.h"

namespace {

struct HeadlessState {
    uint32_t now = 0;
    uint8_t keys[KEY_COUNT] = {};
    const KeyEvent* script = nullptr;
    int scriptCount = 0;
    int scriptNext = 0;
    PadState pad;
    const PadEvent* padScript = nullptr;
    int padScriptCount = 0;
    int padScriptNext = 0;
    uint32_t requests = 0;
    uint32_t pumpCost = 1;
    uint32_t frames = 0;
    FrameSink sink = nullptr;
    void* sinkContext = nullptr;
    uint32_t deadline = 0;
    DeadlineHandler onDeadline = nullptr;
    ClockListener listener = nullptr;
    PlaybackProgress progress;
};
HeadlessState state;

// The deadline itself still passes: with 100 set, the handler runs at 101, and again at each later
// advance while it stays set.
void advance(uint32_t ms) {
    state.now += ms;
    if (state.listener) state.listener(state.now);
    if (state.onDeadline && state.now > state.deadline) state.onDeadline(state.now);
}

bool headlessOpen() {
    return true;
}
void headlessClose() {}

void headlessPresent(const uint16_t* frame) {
    state.frames += 1;
    if (state.sink) state.sink(frame, state.frames, state.sinkContext);
}

// Indexed by a KeyEvent's kind, so a new kind needs its entry here, in the same order.
constexpr uint32_t REQUEST_OF_KIND[] = {0, REQUEST_QUIT, REQUEST_BLUR};

void apply(const KeyEvent& e) {
    if (e.kind != EVENT_KEY)
        state.requests |= REQUEST_OF_KIND[e.kind];
    else if (e.scancode < KEY_COUNT)
        state.keys[e.scancode] = e.down ? 1 : 0;
}

// A pump costs a virtual millisecond (unless set otherwise), so loops that only wait for a key
// still see time pass.
uint32_t headlessPump() {
    advance(state.pumpCost);
    // Stops at the first event still ahead, so the script must be in time order. A press and its
    // release due in the same pump leave the key up, and the game never sees it held.
    while (state.scriptNext < state.scriptCount && state.script[state.scriptNext].ms <= state.now)
        apply(state.script[state.scriptNext++]);
    // Each event replaces the whole pad state, so of several due at once only the last shows.
    while (state.padScriptNext < state.padScriptCount &&
           state.padScript[state.padScriptNext].ms <= state.now)
        state.pad = state.padScript[state.padScriptNext++].pad;
    uint32_t requests = state.requests;
    state.requests = 0;
    return requests;
}

// One controller is always plugged in; at rest it adds nothing.
const uint8_t* headlessKeyboard() {
    return keyboardWithPads(state.keys, &state.pad, 1);
}
uint32_t headlessTicks() {
    return state.now;
}
void headlessDelay(uint32_t ms) {
    advance(ms);
}
const char* headlessError() {
    return "headless backend";
}
void headlessAlert(const char*, const char*) {}
void headlessQuit() {}
void headlessShowProgress(const PlaybackProgress& progress) {
    state.progress = progress;
}

}  // namespace

const PlatformBackend G_headlessBackend = {
    headlessOpen,  headlessClose, headlessPresent, headlessPump, headlessKeyboard,    headlessTicks,
    headlessDelay, headlessError, headlessAlert,   headlessQuit, headlessShowProgress};

void headlessReset() {
    state = HeadlessState();
}

void headlessSetClockListener(ClockListener listener) {
    state.listener = listener;
}

// The array is read in place, not copied, so it must outlive its use.
void headlessSetScript(const KeyEvent* events, int count) {
    state.script = events;
    state.scriptCount = count;
    state.scriptNext = 0;
}

// scriptNext stays, so the new array must repeat the events already applied: after three, reading
// goes on at events[3].
void headlessExtendScript(const KeyEvent* events, int count) {
    state.script = events;
    state.scriptCount = count;
}

void headlessSetPadScript(const PadEvent* events, int count) {
    state.padScript = events;
    state.padScriptCount = count;
    state.padScriptNext = 0;
}

void headlessSetFrameSink(FrameSink sink, void* context) {
    state.sink = sink;
    state.sinkContext = context;
}

// Zero milliseconds switches the deadline off.
void headlessSetDeadline(uint32_t ms, DeadlineHandler handler) {
    state.deadline = ms;
    state.onDeadline = ms ? handler : nullptr;
}

void headlessRequest(uint32_t requests) {
    state.requests |= requests;
}

void headlessSetPumpCost(uint32_t ms) {
    state.pumpCost = ms;
}

uint32_t headlessNow() {
    return state.now;
}
// One jump, however far: the listener is called once, and events passed over wait for the next
// pump.
void headlessClockTo(uint32_t ms) {
    if (ms > state.now) advance(ms - state.now);
}

uint32_t headlessFrameCount() {
    return state.frames;
}

void headlessSetFrameCount(uint32_t frames) {
    state.frames = frames;
}

PlaybackProgress headlessProgress() {
    return state.progress;
}
