#pragma once
#include "platform/backend.h"

// The recorder and the playback each stand in front of one backend, the window's or the
// headless one, and never both at once. Its id is kept here, and what both pass straight through
// to it goes by these entries of their tables.
extern BackendId G_behindFront;

const PlatformBackend& behindFront();
bool frontOpen();
void frontClose();
const char* frontError();
void frontAlert(const char* title, const char* text);
void frontQuit();
