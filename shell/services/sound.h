#pragma once
#include <atomic>

#include "platform/mixer.h"

// The sound player: effects on any free mixing channel, and background music in two parts, a
// first part played once and then a loop part repeated forever.
class SoundHandle {
public:
    SoundMusic* loopMusic;  // started by update once the first part has ended
    // Set by the library's mixing thread when the first part ends; taken by update.
    static std::atomic<bool> launchLoop;

    // Opens the audio device the first time; later players share it as it is.
    SoundHandle();

    // Keeps no state of the player, so it serves the menus between games too.
    static int quickPlaySFX(SoundChunk* chunk);  // the channel, or -1 when nothing plays
    int playBgMusic(SoundMusic* first, SoundMusic* loop);
    static void hook_branch();
    void update();
    void setPausedBgMusic(bool paused);
    void fadeOutMusic(int ms, MusicHook hook);
    void stopBgMusic();
    bool musicPlaying();
};

// What the asset tables and start-up need of the mixer.
SoundChunk* loadSoundChunk(
    const char* path);  // null when the file cannot be read or fails the WAV check
SoundMusic* loadSoundMusic(const char* path);
void freeSoundChunk(SoundChunk* chunk);
void freeSoundMusic(SoundMusic* music);
void setAllVolumesToZero();
void setChannelFinishedHook(ChannelHook hook);
const char* soundError();
