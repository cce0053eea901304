// libFuzzer target: any bytes as the settings file. Whatever they hold, the settings read are in
// range, the direction keys follow the arrow option, and saving writes seven bytes that read back
// to the very same settings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/config.h"
#include "shell/services/settings.h"

namespace {

constexpr size_t FILE_SIZE = 7;

struct Settings {
    uint8_t keys[8];
    int difficulty;
    bool arrows;
    bool displayBg;
};

Settings current() {
    return {{G_fireKey, G_polarityKey, G_fragmentKey, G_pauseKey, G_downKey, G_leftKey, G_rightKey,
             G_upKey},
            G_difficulty,
            G_usingArrows,
            G_displayBg};
}

bool same(const Settings& a, const Settings& b) {
    return memcmp(a.keys, b.keys, sizeof a.keys) == 0 && a.difficulty == b.difficulty &&
           a.arrows == b.arrows && a.displayBg == b.displayBg;
}

void require(bool condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "config fuzz: %s\n", what);
    abort();
}

// A real file, as the game reads one: memory streams differ on empty buffers.
FILE* fileHolding(const uint8_t* data, size_t size) {
    FILE* file = tmpfile();
    require(file != nullptr, "cannot make a scratch file");
    require(fwrite(data, 1, size, file) == size, "cannot write the scratch file");
    rewind(file);
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setDefaultBindings();
    G_usingArrows = false;
    G_difficulty = DIFFICULTY_NORMAL;
    G_displayBg = true;
    const Settings defaults = current();

    FILE* file = fileHolding(data, size);
    readFromConfig(file);
    fclose(file);
    Settings read = current();
    require(read.difficulty >= DIFFICULTY_EASY && read.difficulty <= DIFFICULTY_HARD,
            "difficulty out of range");
    for (size_t i = 0; i < 4; ++i)
        require(read.keys[i] == (i < size ? data[i] : defaults.keys[i]), "action key misread");
    setDirectionKeys();
    require(same(read, current()), "direction keys do not follow the arrow option");

    file = tmpfile();
    require(file != nullptr, "cannot make a scratch file");
    writeToConfig(file);
    require(ftell(file) == long(FILE_SIZE), "saved file is not seven bytes");
    rewind(file);
    readFromConfig(file);
    fclose(file);
    require(same(read, current()), "saved settings read back differently");
    return 0;
}
