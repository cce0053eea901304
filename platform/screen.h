#pragma once
#include <cstdint>

constexpr int SCREEN_W = 320;
constexpr int SCREEN_H = 240;
constexpr int SCREEN_PIXELS = SCREEN_W * SCREEN_H;
constexpr int WINDOW_W = SCREEN_W * 2;
constexpr int WINDOW_H = SCREEN_H * 2;
constexpr int KEY_COUNT = 512;
constexpr uint8_t KEY_ENTER = 40;
constexpr uint8_t KEY_ESCAPE = 41;
// The screens that only wait for the player take one pass of this length: the title's prompt,
// shown for 512 passes and hidden for 512, blinks every 4.1 s on any machine.
constexpr uint32_t IDLE_PASS_MS = 4;

constexpr int SCREEN_TIMERS = 2;

// The measured frame rate drawn at the bottom of every frame.
struct RateCounter {
    uint32_t secondBase = 0;
    int32_t FPScount = 0;
    int32_t FPSdisp = 0;
    uint32_t secondCount = 0;
};

// What carries over from one screen to the next on the clock: the slots of the frames and of
// the idle passes, the rate and the timers. A game kept as a replay starts from it as it stood.
struct ScreenPacing {
    uint32_t baseFPS = 0;
    // The idle passes keep a slot of their own, so the game's frames are paced as they always
    // were.
    uint32_t passBase = 0;
    RateCounter rate;
    uint32_t timerBase[SCREEN_TIMERS] = {};
    int32_t timerValue[SCREEN_TIMERS] = {};
};
extern ScreenPacing G_pacing;

extern uint16_t* BUFF_BASE_ADDRESS;
extern const uint8_t* G_keys;

void initBuffering();
void deinitBuffering();
void updateScreen();
// As updateScreen, but a frame equal to the one last shown this way is not sent again (the
// window still shows it): the screens that wait for the player redraw every pass at no cost.
void updateScreenIfChanged();
void updateKeys();
void constrainFrameRate(int fps);
void timer_load(unsigned timer, int ms);
int timer_read(unsigned timer);
int isKey(uint8_t a, uint8_t b);
int get_key_pressed(uint8_t* out);
void wait_no_key_pressed(uint8_t key);

// Once the window is closed or the program is told to stop, the request stands for the rest of
// the run, and the keyboard reads as Escape alone: every screen leaves by its own Escape path.
bool quitRequested();
// Whether the window lost the keyboard since the last call.
bool takeFocusLoss();
// Waits out the rest of the idle pass that began when the last one ended.
void idlePass();
// Presents the frame and keeps it for ms, reading the keyboard; a quit request cuts it short.
void presentFor(uint32_t ms);
