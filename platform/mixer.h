#pragma once
#include "platform/backend.h"

// What the game asks of the audio mixer. The game runs on SDL_mixer; tests and tools run the
// same calls on a silent mixer that times every sound on the headless virtual clock.
// Only this table and the sound player see the library's own types.
struct SoundChunk;
struct SoundMusic;

// The most mixing channels the game uses, numbered from 0: the silent mixer holds no more, and a
// replay names each of them.
constexpr int MIXER_CHANNELS = 32;

typedef void (*MusicHook)();
typedef void (*ChannelHook)(int channel);

struct MixerBackend {
    bool (*open)();  // 22050 Hz, signed 16-bit little-endian, stereo, 1024-frame buffer
    bool (*isOpen)();
    int (*allocateChannels)(int count);  // a negative count only asks; returns the count
    SoundChunk* (*loadChunk)(
        const char* path);  // null when the file cannot be read or fails the WAV check
    SoundMusic* (*loadMusic)(const char* path);
    void (*freeChunk)(SoundChunk* chunk);
    void (*freeMusic)(SoundMusic* music);
    int (*playChunk)(SoundChunk* chunk);  // once, on the first free channel; the channel or -1
    int (*playMusic)(SoundMusic* music, int loops);  // -1 repeats forever; 0 or -1 returned
    void (*hookMusicFinished)(MusicHook hook);
    void (*channelFinished)(ChannelHook hook);
    void (*pauseMusic)();
    void (*resumeMusic)();
    int (*fadeOutMusic)(int ms);
    int (*haltMusic)();
    int (*playingMusic)();                          // paused music counts as playing
    int (*channelVolume)(int channel, int volume);  // channel -1 is all; volume -1 only asks
    int (*musicVolume)(int volume);                 // volume -1 only asks
    const char* (*error)();
};

extern const MixerBackend G_sdlMixer;
extern const MixerBackend G_headlessMixer;
extern const MixerBackend G_recordMixer;
extern const MixerBackend G_replayMixer;
// The page times its sounds on the silent mixer, which follows the browser's clock there
// (platform/backend_web.cpp), and tells the page what to play (platform/mixer_web.cpp).
#ifdef __EMSCRIPTEN__
extern const MixerBackend G_webMixer;
constexpr const MixerBackend* SDL_WINDOW_MIXER = nullptr;
constexpr const MixerBackend* WEB_WINDOW_MIXER = &G_webMixer;
constexpr const MixerBackend* WINDOW_MIXER = WEB_WINDOW_MIXER;
#else
constexpr const MixerBackend* SDL_WINDOW_MIXER = &G_sdlMixer;
constexpr const MixerBackend* WEB_WINDOW_MIXER = nullptr;
constexpr const MixerBackend* WINDOW_MIXER = SDL_WINDOW_MIXER;
#endif
// The window's entry changes once, when the machine has no audio device (useSilentMixer).
inline const MixerBackend* G_mixers[BACKEND_COUNT] = {
    SDL_WINDOW_MIXER, &G_headlessMixer, &G_recordMixer, &G_replayMixer, WEB_WINDOW_MIXER};

inline const MixerBackend& mixer() {
    return *G_mixers[G_backendId];
}

// Where no audio device opens, the game plays on the silent mixer, which needs none and still
// times every sound; in the window it follows the window's clock. The recorder, in front of the
// window's mixer, records its answers.
void useSilentMixer();
