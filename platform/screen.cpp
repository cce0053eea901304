/*
 * Holds the frame buffer, presents it through the backend, reads the keyboard and paces the
 * program by the backend's clock. initBuffering must come first: it allocates the buffer and sets
 * the key state that the other functions read. Both ways of updating the screen end by pumping
 * events, which is where requests to quit, redraw or note a lost focus are picked up. A quit is
 * remembered and changes what the keyboard shows from then on.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/backend.h"
#include "platform/draw.h"

ScreenPacing G_pacing;
uint16_t* BUFF_BASE_ADDRESS = nullptr;
const uint8_t* G_keys = nullptr;

namespace {

constexpr uint32_t RATE_WINDOW_MS = 1000;
constexpr int RATE_X = 150;
constexpr int RATE_Y = 230;

bool quitAsked = false;
bool focusLost = false;
uint16_t lastShown[SCREEN_PIXELS];
bool lastShownValid = false;  // only while nothing else has been presented since

constexpr size_t ERROR_TEXT_SIZE = 512;

void failStartup() {
    // The message box can fail as well (no display) and would replace the reason with its own.
    char reason[ERROR_TEXT_SIZE];
    snprintf(reason, sizeof reason, "%s", backend().error());
    backend().alert("Initialisation error",
                    "Error when initialising SDL2, check stdout.txt for details.");
    printf("Couldn't initialise SDL2 : %s\n", reason);
    fflush(stdout);
    backend().quit();
    exit(1);
}

// The array is static because G_keys goes on pointing at it after the return.
const uint8_t* escapeAlone() {
    static uint8_t keys[KEY_COUNT];
    keys[KEY_ESCAPE] = 1;
    return keys;
}

// Unsigned subtraction stays right when the clock wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
uint32_t since(uint32_t tick) {
    return backend().ticks() - tick;
}

// Waits out what is left of a slot that began at base, then starts the next one there.
void waitOutSlot(uint32_t* base, uint32_t slot) {
    // A late slot is not caught up: with a slot of 40 ms and 55 elapsed there is no wait, and the
    // next starts now.
    uint32_t elapsed = since(*base);
    if (elapsed < slot) backend().delay(slot - elapsed);
    *base = backend().ticks();
}

}  // namespace

void initBuffering() {
    if (!backend().open()) failStartup();
    BUFF_BASE_ADDRESS = static_cast<uint16_t*>(calloc(SCREEN_PIXELS, sizeof(uint16_t)));
    if (!BUFF_BASE_ADDRESS) {
        printf("Couldn't allocate the frame buffer\n");
        failStartup();
    }
    G_pacing = ScreenPacing();
    G_pacing.baseFPS = backend().ticks();
    G_pacing.passBase = G_pacing.baseFPS;
    quitAsked = false;
    focusLost = false;
    lastShownValid = false;
    // Gives G_keys its first value, before any screen looks at it.
    updateKeys();
}

void deinitBuffering() {
    backend().close();
    backend().quit();
    free(BUFF_BASE_ADDRESS);
    BUFF_BASE_ADDRESS = nullptr;
}

void updateScreen() {
    backend().present(BUFF_BASE_ADDRESS);
    // The window no longer shows lastShown, so the next comparison must not skip a frame.
    lastShownValid = false;
    updateKeys();
}

void updateScreenIfChanged() {
    if (lastShownValid && memcmp(lastShown, BUFF_BASE_ADDRESS, sizeof lastShown) == 0) {
        updateKeys();
        return;
    }
    backend().present(BUFF_BASE_ADDRESS);
    memcpy(lastShown, BUFF_BASE_ADDRESS, sizeof lastShown);
    lastShownValid = true;
    updateKeys();
}

void updateKeys() {
    uint32_t requests = backend().pump();
    if (requests & REQUEST_QUIT) quitAsked = true;
    if (requests & REQUEST_BLUR) focusLost = true;
    // Makes updateScreenIfChanged present again even when the frame is the same.
    if (requests & REQUEST_REDRAW) lastShownValid = false;
    G_keys = quitAsked ? escapeAlone() : backend().keyboard();
}

// The slot is in whole milliseconds: 60 frames a second gives 16 ms. fps must not be 0.
void constrainFrameRate(int fps) {
    RateCounter& rate = G_pacing.rate;
    waitOutSlot(&G_pacing.baseFPS, 1000 / fps);
    rate.FPScount += 1;
    rate.secondCount = backend().ticks();
    if (rate.secondCount - rate.secondBase > RATE_WINDOW_MS) {
        rate.FPSdisp = rate.FPScount;
        rate.FPScount = 0;
        rate.secondCount = 0;
        rate.secondBase = backend().ticks();
    }
    int x = RATE_X;
    int y = RATE_Y;
    drawDecimal(&x, &y, rate.FPSdisp, COLOUR_WHITE, COLOUR_BLACK);
}

void timer_load(unsigned timer, int ms) {
    G_pacing.timerValue[timer] = ms;
    G_pacing.timerBase[timer] = backend().ticks();
}

// What is left of the timer, never below 0: loaded with 500, it reads 300 after 200 ms and 0 after
// 700.
int timer_read(unsigned timer) {
    int32_t value = G_pacing.timerValue[timer];
    int32_t passed = static_cast<int32_t>(backend().ticks() - G_pacing.timerBase[timer]);
    return value - (passed < value ? passed : value);
}

int isKey(uint8_t a, uint8_t b) {
    return a == b ? 1 : 0;
}

// The lowest code wins when several keys are down. out may be null, and is left as it was when no
// key is down.
int get_key_pressed(uint8_t* out) {
    for (int code = 0; code < KEY_COUNT; ++code) {
        if (G_keys[code]) {
            if (out) *out = static_cast<uint8_t>(code);
            return 1;
        }
    }
    return 0;
}

void wait_no_key_pressed(uint8_t key) {
    // After a quit Escape reads as held for good, so waiting for its release would never end
    // without the second test.
    while (G_keys[key] && !quitAsked) {
        idlePass();
        updateKeys();
    }
}

bool quitRequested() {
    return quitAsked;
}

// Reading the loss clears it, so each is reported once.
bool takeFocusLoss() {
    bool lost = focusLost;
    focusLost = false;
    return lost;
}

void idlePass() {
    waitOutSlot(&G_pacing.passBase, IDLE_PASS_MS);
}

// No pump after the last wait: the frame stays exactly ms, on the virtual clock too.
void presentFor(uint32_t ms) {
    uint32_t shown = backend().ticks();
    updateScreen();
    for (uint32_t passed = since(shown); passed < ms && !quitAsked; passed = since(shown)) {
        // Short waits keep the keys and a quit noticed: 10 ms is waited as 4, 4 and 2 when the
        // delays are exact.
        backend().delay(std::min(ms - passed, IDLE_PASS_MS));
        if (since(shown) < ms) updateKeys();
    }
}
