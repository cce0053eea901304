/*
 * Declares the asset tables and the ids that index them. buildGameLUTs has to run before an entry
 * is used, and after freeGameLUTs the audio entries are null.
 */
#pragma once
#include "assets/image_ids.h"
#include "assets/images.h"
#include "platform/mixer.h"
#include "platform/types.h"

// Sizes both the table and sfxList: a longer list would not compile, a shorter one would end in
// null paths.
constexpr int SOUND_COUNT = 20;
constexpr int MUSIC_COUNT = 5;

// The values skipped here, 1, 2, 9 and 10, still have files in sfxList.
enum SoundId {
    SOUND_FIRE_ENEMY_0 = 0,
    SOUND_FIRE_ENEMY_HOMING = 3,
    SOUND_FIRE_PLAYER_BULLET = 4,
    SOUND_FIRE_FRAGMENT = 5,
    SOUND_IMPACT = 6,
    SOUND_EXPLOSION_BIG = 7,
    SOUND_EXPLOSION_SMALL = 8,
    SOUND_CHAIN = 11,
    SOUND_PLAYER_DEATH = 12,
    SOUND_PLAYER_SWITCH = 13,
    SOUND_MENU_ACCEPT = 14,
    SOUND_MENU_BACK = 15,
    SOUND_MENU_CURSOR = 16,
    SOUND_MENU_SELECT = 17,
    SOUND_MENU_START = 18,
    SOUND_BOSS_ALERT = 19,
};

enum MusicId {
    MUSIC_IDEAL_MAIN = 0,
    MUSIC_IDEAL_LOOP = 1,
    MUSIC_BOSS = 2,
    MUSIC_TRIAL_MAIN = 3,
    MUSIC_TRIAL_LOOP = 4,
};

extern Image image_entries[IMAGE_COUNT];
extern Image bossImage_entries[BOSS_IMAGE_COUNT];
extern Image bgImage_entries[BG_IMAGE_COUNT];
extern SoundChunk* sound_entries[SOUND_COUNT];
extern SoundMusic* music_entries[MUSIC_COUNT];
extern const char* const sfxList[SOUND_COUNT];
extern const char* const musicList[MUSIC_COUNT];

void buildGameLUTs();
void freeGameLUTs();

// Plays a sound effect by id on the first free channel; the channel, or -1.
int playSound(int id);
