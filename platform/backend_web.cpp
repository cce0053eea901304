#include <emscripten.h>
#include <sys/stat.h>

#include <cstring>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/screen.h"

// The page's half of this backend: platform/web/backend_web.js.
extern "C" {
int velmora_page_open(uint8_t* keys, int keyCount);
void velmora_page_show(const uint32_t* picture, int width, int height);
int velmora_page_blurred();  // since the last call
void velmora_page_alert(const char* title, const char* text);
void velmora_page_ended();
}

namespace {

constexpr int COLOURS = 1 << 16;
// A shell's usual mask: the browser's C library starts with one that leaves a new file unreadable,
// Velmora.cfg included.
constexpr mode_t FILE_MASK = S_IWGRP | S_IWOTH;
constexpr uint32_t OPAQUE = 0xFF000000;

// Where each channel lies in an RGB565 pixel, and in the canvas's bytes R, G, B, A.
struct Channel {
    int shift, bits, canvasShift;
};
constexpr Channel RED = {11, 5, 0}, GREEN = {5, 6, 8}, BLUE = {0, 5, 16};

struct WebState {
    uint8_t keys[KEY_COUNT] = {};
    uint32_t canvasColour[COLOURS] = {};  // RGB565 to the canvas's RGBA bytes, as one word
    uint32_t picture[WINDOW_W * WINDOW_H] = {};
    double start = 0;
    bool waited = false;  // since the last pump
};
WebState web;

// Each channel fills its byte with its own top bits again, so white stays white.
uint32_t widen(uint32_t colour, const Channel& channel) {
    const uint32_t value = (colour >> channel.shift) & ((1u << channel.bits) - 1);
    const uint32_t byte = (value << (8 - channel.bits)) | (value >> (2 * channel.bits - 8));
    return byte << channel.canvasShift;
}

void buildColours() {
    for (uint32_t c = 0; c < COLOURS; ++c)
        web.canvasColour[c] = OPAQUE | widen(c, RED) | widen(c, GREEN) | widen(c, BLUE);
}

// The silent mixer ends its sounds on the headless clock, which is kept on the browser's.
uint32_t now() {
    const uint32_t ms = static_cast<uint32_t>(emscripten_get_now() - web.start);
    headlessClockTo(ms);
    return ms;
}

bool webOpen() {
    umask(FILE_MASK);
    buildColours();
    web.start = emscripten_get_now();
    return velmora_page_open(web.keys, KEY_COUNT) != 0;
}

void webClose() {}

// Each frame row is doubled once into the first of its two canvas rows, which then fills both.
void webPresent(const uint16_t* frame) {
    for (int y = 0; y < SCREEN_H; ++y) {
        uint32_t* row = web.picture + 2 * y * WINDOW_W;
        const uint16_t* source = frame + y * SCREEN_W;
        for (int x = 0; x < SCREEN_W; ++x)
            row[2 * x] = row[2 * x + 1] = web.canvasColour[source[x]];
        memcpy(row + WINDOW_W, row, WINDOW_W * sizeof(uint32_t));
    }
    velmora_page_show(web.picture, WINDOW_W, WINDOW_H);
}

// The page runs only while the game sleeps: a loop that pumps without waiting still hands it a
// turn at every pump, or its keys and pictures would never arrive.
uint32_t webPump() {
    if (!web.waited) emscripten_sleep(0);
    web.waited = false;
    now();
    return velmora_page_blurred() ? REQUEST_BLUR : 0;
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

}  // namespace

const PlatformBackend G_webBackend = {webOpen,  webClose, webPresent, webPump,  webKeyboard,
                                      webTicks, webDelay, webError,   webAlert, webQuit};
