#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless.h"

// A key script has one event per line, "MS down KEY" or "MS up KEY": MS is virtual
// milliseconds, never smaller than the line before, and KEY is an SDL scancode name (the
// rest of the line, so "Left Shift" works) or a scancode number 0-511. Digit keys are given
// by number, since a bare number is always read as a scancode. "MS quit" asks the program to
// stop, as closing the window or SIGTERM would, and "MS blur" takes the keyboard focus from
// the window. '#' starts a comment; blank lines are allowed.
//
// On failure, error holds a message naming the line and false is returned.
bool parseKeyScript(std::string_view text, std::vector<KeyEvent>* events, std::string* error);
bool loadKeyScript(const char* path, std::vector<KeyEvent>* events, std::string* error);
