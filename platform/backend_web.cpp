#include <emscripten.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/playback.h"
#include "platform/screen.h"

// The page's half of this backend: platform/web/backend_web.js.
extern "C" {
int velmora_page_open(uint8_t* keys, int keyCount);
void velmora_page_show(const uint32_t* picture, int width, int height);
int velmora_page_blurred();  // since the last call
void velmora_page_alert(const char* title, const char* text);
void velmora_page_ended();
int velmora_page_quit_asked();  // since the last call
// The run the page asks for next, its file's path copied into path; -1 while it asks for none.
int velmora_page_next_run(char* path, int size);
}

// The page shows a playback's progress beside its canvas, where it has a hook for it: the
// frame, of how many, the speed (0: as fast as it goes) and 1 when paused.
// A click on the page's bar under the picture shows the replay from the frame clicked.
extern "C" EMSCRIPTEN_KEEPALIVE void velmora_page_seek(int frame) {
    seekPlayback(uint32_t(frame));
}

EM_JS(void, velmora_page_replay_progress, (int frame, int frames, int speed, int paused), {
    if (typeof velmoraPage == 'object' && velmoraPage.replayProgress)
        velmoraPage.replayProgress(frame, frames, speed, paused);
});

namespace {

// A shell's usual mask: the browser's C library starts with one that leaves a new file unreadable,
// Velmora.cfg included.
constexpr mode_t FILE_MASK = S_IWGRP | S_IWOTH;
constexpr uint32_t OPAQUE = 0xFF000000;
constexpr uint32_t NEXT_RUN_POLL_MS = 50;
constexpr int PATH_SIZE = 4096;

// Where each channel lies in an RGB565 pixel, and in the canvas's bytes R, G, B, A.
struct Channel {
    int shift, bits, canvasShift;
};
constexpr Channel RED = {11, 5, 0}, GREEN = {5, 6, 8}, BLUE = {0, 5, 16};

struct WebState {
    uint8_t keys[KEY_COUNT] = {};
    uint32_t picture[SCREEN_PIXELS] = {};
    double start = -1;    // the first open's; the silent mixer's clock never goes back
    bool waited = false;  // since the last pump
    char runPath[PATH_SIZE] = {};
};
WebState web;

// Each channel fills its byte with its own top bits again, so white stays white.
uint32_t widen(uint32_t colour, const Channel& channel) {
    const uint32_t value = (colour >> channel.shift) & ((1u << channel.bits) - 1);
    const uint32_t byte = (value << (8 - channel.bits)) | (value >> (2 * channel.bits - 8));
    return byte << channel.canvasShift;
}

// RGB565 to the canvas's RGBA bytes, as one word: shifts alone, which the compiler turns into
// vector code, where a table's lookups would go one pixel at a time.
uint32_t canvasColour(uint32_t c) {
    return OPAQUE | widen(c, RED) | widen(c, GREEN) | widen(c, BLUE);
}

// The silent mixer ends its sounds on the headless clock, which is kept on the browser's.
uint32_t now() {
    const uint32_t ms = static_cast<uint32_t>(emscripten_get_now() - web.start);
    headlessClockTo(ms);
    return ms;
}

bool webOpen() {
    umask(FILE_MASK);
    if (web.start < 0) web.start = emscripten_get_now();
    // The keys held as the last game ended never came up in it.
    memset(web.keys, 0, sizeof web.keys);
    return velmora_page_open(web.keys, KEY_COUNT) != 0;
}

void webClose() {}

// The canvas holds the frame pixel for pixel; the browser enlarges it, which costs no script.
void webPresent(const uint16_t* frame) {
    for (int at = 0; at < SCREEN_PIXELS; ++at) web.picture[at] = canvasColour(frame[at]);
    velmora_page_show(web.picture, SCREEN_W, SCREEN_H);
}

// The page runs only while the game sleeps: a loop that pumps without waiting still hands it a
// turn at every pump, or its keys and pictures would never arrive. The page asks the game to quit,
// as closing the window would, when the player opens a replay during it.
uint32_t webPump() {
    if (!web.waited) emscripten_sleep(0);
    web.waited = false;
    now();
    const uint32_t blurred = velmora_page_blurred() ? REQUEST_BLUR : 0;
    return blurred | (velmora_page_quit_asked() ? REQUEST_QUIT : 0);
}

const uint8_t* webKeyboard() {
    return web.keys;
}

uint32_t webTicks() {
    return now();
}

void webDelay(uint32_t ms) {
    emscripten_sleep(ms);
    web.waited = true;
    now();
}

const char* webError() {
    return "the page has no canvas to draw on";
}

void webAlert(const char* title, const char* text) {
    velmora_page_alert(title, text);
}

void webQuit() {
    velmora_page_ended();
}

void webProgress(const PlaybackProgress& progress) {
    velmora_page_replay_progress(int(progress.frame), int(progress.frames), int(progress.speed),
                                 progress.paused ? 1 : 0);
}

}  // namespace

WebRun webAwaitRun() {
    int kind;
    while ((kind = velmora_page_next_run(web.runPath, PATH_SIZE)) < 0)
        emscripten_sleep(NEXT_RUN_POLL_MS);
    return {WebRunKind(kind), web.runPath};
}

const PlatformBackend G_webBackend = {webOpen,     webClose, webPresent, webPump,
                                      webKeyboard, webTicks, webDelay,   webError,
                                      webAlert,    webQuit,  webProgress};
