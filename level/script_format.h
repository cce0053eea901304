#pragma once

// The level script is a run of items: an enemy record of ENEMY_RECORD_SIZE integers, or an item
// whose first integer is one of the marks below. A command is ITEM_COMMAND, its length L, then
// its code and L - 1 arguments.
constexpr int ITEM_COMMAND = -1;
constexpr int ITEM_END_OF_GAME = -2;
constexpr int ITEM_BATTLE_REPORT = -3;
constexpr int ENEMY_RECORD_SIZE = 9;

// The command codes, by what they do.
enum ScriptCode {
    CODE_WAVE_RESET = 0,
    CODE_CAMERA_PATH = 1,
    CODE_WAIT = 2,
    CODE_WAIT_TIMER = 3,
    CODE_WAIT_CAMERA = 4,
    CODE_SKIP_IF_WAVE_OLD = 5,
    CODE_SKIP_IF_LATE = 6,
    CODE_LOOP = 7,
    CODE_WAIT_WAVE_CLEARED = 8,
    CODE_ADD_BACKGROUND = 9,
    CODE_CLEAR_BACKGROUNDS = 10,
    CODE_MUSIC = 11,
    CODE_CHAPTER_CHANGE = 12,
    CODE_CHAPTER_INTRO = 13,
    CODE_JOINT = 14,
    CODE_BOSS = 15,
    CODE_DEBUG_DUMP = 16,
    COMMAND_COUNT = 17,
};
