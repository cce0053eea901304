/*
 * Fills a MixerBackend table with SDL_mixer, through thin wrappers where a check or a conversion
 * is needed and through SDL_mixer's own functions elsewhere. A sound's path must pass checkWavFile
 * before SDL_mixer opens it; the loaded object goes out as an opaque pointer, which mix() casts
 * back for playing and freeing. A refused file and a failure inside SDL_mixer leave their text in
 * the same place, where sdlError reads it.
 */
#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/mixer.h"
#include "platform/wav_check.h"

// The game's sound types are SDL_mixer's own, seen through an opaque name.
namespace {

Mix_Chunk* mix(SoundChunk* chunk) {
    return reinterpret_cast<Mix_Chunk*>(chunk);
}
Mix_Music* mix(SoundMusic* music) {
    return reinterpret_cast<Mix_Music*>(music);
}

bool sdlOpen() {
    // A buffer of 1024 frames at 22050 Hz holds about 46 ms of sound.
    return Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) == 0;
}
bool sdlIsOpen() {
    // SDL_mixer answers how many times the device has been opened, so 0 means closed.
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

// SDL_mixer sees only the files our reader passes; the error says why it refused the others.
bool playable(const char* path) {
    WavFormat format;
    const char* refusal = checkWavFile(path, &format);
    if (refusal) Mix_SetError("%s", refusal);
    return !refusal;
}

SoundChunk* sdlLoadChunk(const char* path) {
    // The final 1 makes SDL_mixer close the stream itself, even when loading fails.
    return playable(path)
               ? reinterpret_cast<SoundChunk*>(Mix_LoadWAV_RW(SDL_RWFromFile(path, "rb"), 1))
               : nullptr;
}
SoundMusic* sdlLoadMusic(const char* path) {
    return playable(path) ? reinterpret_cast<SoundMusic*>(Mix_LoadMUS(path)) : nullptr;
}

void sdlFreeChunk(SoundChunk* chunk) {
    Mix_FreeChunk(mix(chunk));
}
void sdlFreeMusic(SoundMusic* music) {
    Mix_FreeMusic(mix(music));
}
int sdlPlayChunk(SoundChunk* chunk) {
    // Channel -1 takes the first free one, and the answer is -1 when none is.
    return Mix_PlayChannelTimed(-1, mix(chunk), 0, -1);
}
int sdlPlayMusic(SoundMusic* music, int loops) {
    return Mix_PlayMusic(mix(music), loops);
}
const char* sdlError() {
    return Mix_GetError();
}

}  // namespace

const MixerBackend G_sdlMixer = {sdlOpen,
                                 sdlIsOpen,
                                 Mix_AllocateChannels,
                                 sdlLoadChunk,
                                 sdlLoadMusic,
                                 sdlFreeChunk,
                                 sdlFreeMusic,
                                 sdlPlayChunk,
                                 sdlPlayMusic,
                                 Mix_HookMusicFinished,
                                 Mix_ChannelFinished,
                                 Mix_PauseMusic,
                                 Mix_ResumeMusic,
                                 Mix_FadeOutMusic,
                                 Mix_HaltMusic,
                                 Mix_PlayingMusic,
                                 Mix_Volume,
                                 Mix_VolumeMusic,
                                 sdlError};
