#pragma once
#include "platform/mixer.h"

// Control of the silent mixer. Its sounds last as long as their WAV files say, in the virtual
// milliseconds of the headless clock.

// Closes the device and forgets channels, music, hooks, volumes, errors and a failing open; the
// window has its own mixer again.
void headlessMixerReset();
// While set, opening the device fails as a machine without audio would, until the game turns
// to the silent mixer (useSilentMixer).
void headlessMixerFailOpen(bool fail);
// The music now playing or paused, or null.
const SoundMusic* headlessCurrentMusic();
// How many channels are playing the chunk now.
int headlessChannelsPlaying(const SoundChunk* chunk);
