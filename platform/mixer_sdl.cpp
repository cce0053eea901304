#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/mixer.h"
#include "platform/mixer_volumes.h"
#include "platform/wav_check.h"

// The game's sound types are SDL_mixer's own, seen through an opaque name.
namespace {

Mix_Chunk* mix(SoundChunk* chunk) {
    return reinterpret_cast<Mix_Chunk*>(chunk);
}
Mix_Music* mix(SoundMusic* music) {
    return reinterpret_cast<Mix_Music*>(music);
}

// Above silence the player's volumes play underneath the game's: the game's own volumes are
// kept here and answered as SDL_mixer answers them, while SDL_mixer's channels stay at full
// volume under the player's master volume for effects and its music plays at the player's
// music volume, fades included.
struct GameVolumes {
    MixerVolumes kept;
    int channelCount = 0;
};
GameVolumes gameVolumes;

bool playerHears() {
    return G_playerVolumes.effects > 0 || G_playerVolumes.music > 0;
}

int mixVolume(int playerVolume) {
    return (playerVolume * MIX_MAX_VOLUME + PLAYER_MAX_VOLUME / 2) / PLAYER_MAX_VOLUME;
}

// SDL_mixer opens with MIX_CHANNELS channels, every channel and the music at full volume.
void playUnderneath() {
    gameVolumes = GameVolumes();
    gameVolumes.channelCount = MIX_CHANNELS;
    Mix_MasterVolume(mixVolume(G_playerVolumes.effects));
    Mix_VolumeMusic(mixVolume(G_playerVolumes.music));
}

bool sdlOpen() {
    if (Mix_OpenAudio(22050, AUDIO_S16LSB, 2, 1024) != 0) return false;
    if (playerHears()) playUnderneath();
    return true;
}

// The game uses no more than MIXER_CHANNELS, so only those have volumes kept for it.
int sdlAllocateChannels(int count) {
    const int allocated = Mix_AllocateChannels(count);
    const int kept = allocated < MIXER_CHANNELS ? allocated : MIXER_CHANNELS;
    gameVolumes.kept.setFull(gameVolumes.channelCount, kept);
    gameVolumes.channelCount = kept;
    return allocated;
}

int sdlChannelVolume(int channel, int volume) {
    if (!playerHears()) return Mix_Volume(channel, volume);
    return gameVolumes.kept.channel(channel, volume, gameVolumes.channelCount);
}
int sdlMusicVolume(int volume) {
    if (!playerHears()) return Mix_VolumeMusic(volume);
    return gameVolumes.kept.musicVolume(volume);
}
bool sdlIsOpen() {
    return Mix_QuerySpec(nullptr, nullptr, nullptr) != 0;
}

// SDL_mixer sees only the files our reader passes, and only through the stream that passed,
// so a file swapped in since is never read; the error says why it refused the others.
SDL_RWops* checkedStream(const char* path, WavUse use) {
    WavFormat format;
    const char* refusal = nullptr;
    FILE* file = openCheckedWav(path, use, &format, &refusal);
    if (!file) {
        Mix_SetError("%s", refusal);
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromFP(file, SDL_TRUE);
    if (!stream) fclose(file);
    return stream;
}

// The loaders close the stream, whether they load it or not.
SoundChunk* sdlLoadChunk(const char* path) {
    SDL_RWops* stream = checkedStream(path, WAV_SOUND);
    return stream ? reinterpret_cast<SoundChunk*>(Mix_LoadWAV_RW(stream, 1)) : nullptr;
}
SoundMusic* sdlLoadMusic(const char* path) {
    SDL_RWops* stream = checkedStream(path, WAV_MUSIC);
    return stream ? reinterpret_cast<SoundMusic*>(Mix_LoadMUSType_RW(stream, MUS_WAV, 1)) : nullptr;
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
                                 sdlAllocateChannels,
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
                                 sdlChannelVolume,
                                 sdlMusicVolume,
                                 sdlError};
