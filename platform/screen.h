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

extern uint16_t* BUFF_BASE_ADDRESS;
extern const uint8_t* G_keys;

void initBuffering();
void deinitBuffering();
void updateScreen();
void updateKeys();
void constrainFrameRate(int fps);
void timer_load(unsigned timer, int ms);
int timer_read(unsigned timer);
int isKey(uint8_t a, uint8_t b);
int get_key_pressed(uint8_t* out);
void wait_no_key_pressed(uint8_t key);
