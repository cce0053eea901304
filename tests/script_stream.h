#pragma once
#include <initializer_list>
#include <vector>

#include "assets/image_ids.h"
#include "enemies/pattern_list.h"
#include "level/script_format.h"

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
        return append({x, y, 1, IMAGE_ENEMY_SHIP_0_LIGHT, PATTERN_STILL, 0, 1, 4, enemyType}, {});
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
