#pragma once

// The SDL scancode of an SDL scancode name ("Return", "Left Shift", "W"), or -1 if unknown.
int scancodeFromName(const char* name);
