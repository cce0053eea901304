/*
 * Fills the tables in which the game finds images, sounds and music by id, and plays a sound from
 * them. buildGameLUTs takes the images from the source tables and loads the audio from WAV files,
 * printing a line for each. A file that fails leaves a null entry and the loading goes on.
 * freeGameLUTs releases the audio alone, after which buildGameLUTs can fill the tables again.
 */
#include "shell/services/assets.h"

#include <cstdio>

#include "platform/wav_check.h"
#include "shell/services/sound.h"

Image image_entries[IMAGE_COUNT];
Image bossImage_entries[BOSS_IMAGE_COUNT];
Image bgImage_entries[BG_IMAGE_COUNT];
SoundChunk* sound_entries[SOUND_COUNT];
SoundMusic* music_entries[MUSIC_COUNT];

// A path's position is its sound id, shared with sound_entries and playSound, so inserting or
// moving one changes what other ids play.
const char* const sfxList[SOUND_COUNT] = {
    "sfx/bullet/fire_enemy_0.wav",
    "sfx/bullet/fire_enemy_1.wav",
    "sfx/bullet/fire_enemy_2.wav",
    "sfx/bullet/fire_enemy_homing.wav",
    "sfx/bullet/fire_player_bullet.wav",
    "sfx/bullet/fire_fragment.wav",
    "sfx/bullet/impact.wav",
    "sfx/enemy/explosion_big.wav",
    "sfx/enemy/explosion_small.wav",
    "sfx/enemy/laser_charge.wav",
    "sfx/enemy/laser_release.wav",
    "sfx/player/chain.wav",
    "sfx/player/death.wav",
    "sfx/player/switch.wav",
    "sfx/menu/accept.wav",
    "sfx/menu/back.wav",
    "sfx/menu/cursor.wav",
    "sfx/menu/select.wav",
    "sfx/menu/start.wav",
    "sfx/boss_alert.wav",
};

const char* const musicList[MUSIC_COUNT] = {
    "sfx/music/Ideal_main.wav", "sfx/music/Ideal_loop.wav", "sfx/music/Butsutekkai.wav",
    "sfx/music/Trial_main.wav", "sfx/music/Trial_loop.wav",
};

namespace {

// N comes from the destination alone; sources is a bare pointer and must hold at least N images.
template <int N>
void copyTable(Image (&entries)[N], const uint16_t* const* sources) {
    for (int id = 0; id < N; ++id) entries[id] = sources[id];
}

// The mixer leaves the entry of a file it cannot play empty, and the line says why: missing,
// refused by our WAV reader, or not loaded by the mixer itself. The reader's answer depends on
// the file alone, so a replay, which plays no sound, says the same of the same file.
void printOutcome(const char* path, WavUse use, bool loaded) {
    if (loaded) {
        printf("done\n");
        return;
    }
    WavFormat format;
    const char* refusal = checkWavFile(path, use, &format);
    // Compares addresses: it tests for the very constant checkWavFile returns, not for equal text.
    if (refusal == WAV_MISSING) {
        printf("%s\n", WAV_MISSING);
    } else if (refusal) {
        printf("refused: %s\n", refusal);
    } else {
        printf("not loaded: %s\n", soundError());
    }
}

// The array references force entries and paths to the same length at compile time. The path is
// printed before loading and printOutcome completes that line.
template <typename Entry, int N>
void loadTable(const char* kind, WavUse use, Entry* (&entries)[N], const char* const (&paths)[N],
               Entry* (*load)(const char*)) {
    for (int id = 0; id < N; ++id) {
        printf("Loading %s '%s' ... ", kind, paths[id]);
        entries[id] = load(paths[id]);
        printOutcome(paths[id], use, entries[id] != nullptr);
    }
}

}  // namespace

void buildGameLUTs() {
    copyTable(image_entries, imageSources);
    copyTable(bossImage_entries, bossImageSources);
    copyTable(bgImage_entries, bgImageSources);
    loadTable("sound", WAV_SOUND, sound_entries, sfxList, loadSoundChunk);
    loadTable("music", WAV_MUSIC, music_entries, musicList, loadSoundMusic);
}

// The loop variables are references, so the nulls land in the tables and no entry keeps a pointer
// to freed audio.
void freeGameLUTs() {
    for (SoundChunk*& chunk : sound_entries) {
        freeSoundChunk(chunk);
        chunk = nullptr;
    }
    for (SoundMusic*& music : music_entries) {
        freeSoundMusic(music);
        music = nullptr;
    }
}

// id must be from 0 to SOUND_COUNT - 1. Its entry is null if the file did not load.
int playSound(int id) {
    return SoundHandle::quickPlaySFX(sound_entries[id]);
}
