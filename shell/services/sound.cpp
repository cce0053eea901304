#include "shell/services/sound.h"

#include <cstdio>

namespace {

constexpr int SFX_CHANNELS = 32;
static_assert(SFX_CHANNELS <= MIXER_CHANNELS, "more channels than the mixers hold");
constexpr int PLAY_ONCE = 1;
constexpr int PLAY_FOREVER = -1;

// The game is silent by design, so a machine without audio plays it all the same; the silent
// mixer still times every sound, and the boss warning lasts as long as its alarm.
void openDevice() {
    if (!mixer().open()) {
        printf(
            "Can't initialize audio : %s (no audio device could be opened: the game goes on "
            "silent)\n",
            mixer().error());
        useSilentMixer();
        mixer().open();
    }
    mixer().allocateChannels(SFX_CHANNELS);
}

}  // namespace

std::atomic<bool> SoundHandle::launchLoop{false};

SoundHandle::SoundHandle() : loopMusic(nullptr) {
    if (!mixer().isOpen()) openDevice();
    // The flag is static, shared by all players, so creating one also drops a branch left pending
    // by another.
    launchLoop = false;
}

int SoundHandle::quickPlaySFX(SoundChunk* chunk) {
    return mixer().playChunk(chunk);
}

// A branch still pending from earlier music must not cut the new first part short.
int SoundHandle::playBgMusic(SoundMusic* first, SoundMusic* loop) {
    if (!first) return mixer().playMusic(loop, PLAY_FOREVER);
    // The hook and loopMusic are in place before the music starts, so even a very short first part
    // finds them.
    mixer().hookMusicFinished(hook_branch);
    loopMusic = loop;
    launchLoop = false;
    return mixer().playMusic(first, PLAY_ONCE);
}

void SoundHandle::hook_branch() {
    launchLoop = true;
}

void SoundHandle::update() {
    // The exchange reads and clears the flag in one step, so each end of a first part starts the
    // loop once.
    if (!launchLoop.exchange(false)) return;
    // The loop has no successor: its own end must not raise the flag again.
    mixer().hookMusicFinished(nullptr);
    mixer().playMusic(loopMusic, PLAY_FOREVER);
}

void SoundHandle::setPausedBgMusic(bool paused) {
    if (paused) {
        mixer().pauseMusic();
    } else {
        mixer().resumeMusic();
    }
}

void SoundHandle::fadeOutMusic(int ms, MusicHook hook) {
    // Replaces hook_branch, so fading out a first part does not lead into its loop.
    mixer().hookMusicFinished(hook);
    mixer().fadeOutMusic(ms);
}

// The first part may have ended since the last update; its loop must not start after a stop.
void SoundHandle::stopBgMusic() {
    mixer().hookMusicFinished(nullptr);
    mixer().haltMusic();
    launchLoop = false;
}

bool SoundHandle::musicPlaying() {
    return mixer().playingMusic() != 0;
}

SoundChunk* loadSoundChunk(const char* path) {
    return mixer().loadChunk(path);
}
SoundMusic* loadSoundMusic(const char* path) {
    return mixer().loadMusic(path);
}
void freeSoundChunk(SoundChunk* chunk) {
    mixer().freeChunk(chunk);
}
void freeSoundMusic(SoundMusic* music) {
    mixer().freeMusic(music);
}

void setAllVolumesToZero() {
    mixer().channelVolume(-1, 0);
    mixer().musicVolume(0);
}

void setChannelFinishedHook(ChannelHook hook) {
    mixer().channelFinished(hook);
}
const char* soundError() {
    return mixer().error();
}
