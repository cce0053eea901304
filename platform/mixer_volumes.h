#pragma once
#include "platform/mixer.h"

// The loudest volume a channel or the music takes, as SDL_mixer counts it.
constexpr int MIXER_MAX_VOLUME = 128;
// The player's volumes run from 0, silence and the default, to this.
constexpr int PLAYER_MAX_VOLUME = 100;

// The channel and music volumes the game sets, kept and answered as SDL_mixer keeps and answers
// its own: a channel starts at full volume, -1 sets every channel and answers their average, a
// negative volume only asks, and a volume above full is taken as full.
struct MixerVolumes {
    int channels[MIXER_CHANNELS];
    int music = MIXER_MAX_VOLUME;

    MixerVolumes();
    void setFull(int from, int to);  // channels from..to-1, as newly allocated
    int channel(int which, int volume, int count);
    int musicVolume(int volume);
};

// The player's volumes for effects and for music, 0 to PLAYER_MAX_VOLUME, given once before the
// device opens. At 0 and 0 the game is silent as designed and the mixers are not touched; above,
// the window's mixer plays at the player's volumes underneath the game's own, which it answers
// unchanged, so that every answer, replay and frame stays the same.
struct PlayerVolumes {
    int effects = 0;
    int music = 0;
};
inline PlayerVolumes G_playerVolumes;

void setPlayerVolumes(int effects, int music);
