#include "platform/mixer.h"

// The page's mixer: the silent mixer answers the game and times every sound, as on any machine
// without audio, so every frame and the warning's length stay the same; each sound it starts,
// stops, pauses, resumes or fades is also told to the page, which plays it when the player has
// turned sound on (platform/web/page_sound.js).
extern "C" {
void velmora_sound_loaded(const void* sound, const char* path);
void velmora_sound_freed(const void* sound);
void velmora_sound_play(const void* chunk);
void velmora_music_play(const void* music, int loops);
void velmora_music_pause(int paused);
void velmora_music_fade(int ms);
void velmora_music_halt();
}

namespace {

const MixerBackend& silent() {
    return G_headlessMixer;
}

template <typename T>
T* told(T* sound, const char* path) {
    if (sound) velmora_sound_loaded(sound, path);
    return sound;
}

bool webOpen() {
    return silent().open();
}
bool webIsOpen() {
    return silent().isOpen();
}
int webAllocateChannels(int count) {
    return silent().allocateChannels(count);
}
SoundChunk* webLoadChunk(const char* path) {
    return told(silent().loadChunk(path), path);
}
SoundMusic* webLoadMusic(const char* path) {
    return told(silent().loadMusic(path), path);
}

// Freeing what plays stops it, here and in the page.
void webFreeChunk(SoundChunk* chunk) {
    if (chunk) velmora_sound_freed(chunk);
    silent().freeChunk(chunk);
}
void webFreeMusic(SoundMusic* music) {
    if (music) velmora_sound_freed(music);
    silent().freeMusic(music);
}

int webPlayChunk(SoundChunk* chunk) {
    const int channel = silent().playChunk(chunk);
    if (channel >= 0) velmora_sound_play(chunk);
    return channel;
}

int webPlayMusic(SoundMusic* music, int loops) {
    const int answer = silent().playMusic(music, loops);
    if (answer == 0) velmora_music_play(music, loops);
    return answer;
}

void webHookMusicFinished(MusicHook hook) {
    silent().hookMusicFinished(hook);
}
void webChannelFinished(ChannelHook hook) {
    silent().channelFinished(hook);
}

void webPauseMusic() {
    silent().pauseMusic();
    velmora_music_pause(1);
}
void webResumeMusic() {
    silent().resumeMusic();
    velmora_music_pause(0);
}

int webFadeOutMusic(int ms) {
    const int answer = silent().fadeOutMusic(ms);
    if (answer) velmora_music_fade(ms);
    return answer;
}

int webHaltMusic() {
    velmora_music_halt();
    return silent().haltMusic();
}

int webPlayingMusic() {
    return silent().playingMusic();
}

// The game's own volumes are all 0, the design's silence: the page plays at the player's volumes
// instead, and the game is answered as ever.
int webChannelVolume(int channel, int volume) {
    return silent().channelVolume(channel, volume);
}
int webMusicVolume(int volume) {
    return silent().musicVolume(volume);
}

const char* webError() {
    return silent().error();
}

}  // namespace

const MixerBackend G_webMixer = {webOpen,
                                 webIsOpen,
                                 webAllocateChannels,
                                 webLoadChunk,
                                 webLoadMusic,
                                 webFreeChunk,
                                 webFreeMusic,
                                 webPlayChunk,
                                 webPlayMusic,
                                 webHookMusicFinished,
                                 webChannelFinished,
                                 webPauseMusic,
                                 webResumeMusic,
                                 webFadeOutMusic,
                                 webHaltMusic,
                                 webPlayingMusic,
                                 webChannelVolume,
                                 webMusicVolume,
                                 webError};
