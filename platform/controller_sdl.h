#pragma once
#include "platform/controller.h"

constexpr int MAX_PADS = 8;

// SDL's game controllers: those plugged in at the start and any plugged in later are opened
// when SDL reports them, and closed when they go. The keyboard works without any.
void openPads();
void closePads();
// The state of every open controller; returns how many were written (at most MAX_PADS).
int readPads(PadState* pads);
