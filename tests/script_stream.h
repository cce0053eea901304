#pragma once
#include <initializer_list>
#include <vector>

// The level script's command codes, by what they do.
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
};

// Builds a small hand-made level script item by item; each call returns the position of the
// item it appended, so a test can tell where the reader stands.
class ScriptStreamBuilder {
public:
    std::vector<int> ints;

    int command(int code, std::initializer_list<int> args = {}) {
        return append({-1, static_cast<int>(args.size()) + 1, code}, args);
    }
    // A light ship that stands still where it is put.
    int enemy(int x, int y, int enemyType = 0) {
        return append({x, y, 1, 43, 0, 0, 1, 4, enemyType}, {});
    }
    int battleReport() { return append({-3}, {}); }
    int endOfGame() { return append({-2}, {}); }
    int position() const { return static_cast<int>(ints.size()); }
    const int* data() const { return ints.data(); }

private:
    int append(std::initializer_list<int> head, std::initializer_list<int> args) {
        int at = position();
        ints.insert(ints.end(), head);
        ints.insert(ints.end(), args);
        return at;
    }
};
