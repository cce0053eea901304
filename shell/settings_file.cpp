#include "shell/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/regular_file.h"
#include "shell/config.h"

namespace {

// A save takes well under a second; a new file left unchanged this long is no save's any more.
constexpr time_t STALE_SECONDS = 60;

// A file missing or out of reach gives the defaults without a word.
FILE* openForReading() {
    const RegularFile opened = openRegularFile(string_Velmora_config);
    if (opened.notRegular)
        printf("%s is not a regular file, using the default settings\n", string_Velmora_config);
    if (opened.fd < 0) return nullptr;
    FILE* file = fdopen(opened.fd, "rb");
    if (!file) close(opened.fd);
    return file;
}

void writeConfigBytes(FILE* file, const void*) {
    writeToConfig(file);
}

// Velmora.cfg followed by the pattern, its X's replaced: a name only a save gives.
bool isNewFileName(const char* name) {
    const size_t base = strlen(string_Velmora_config);
    if (strncmp(name, string_Velmora_config, base) != 0 || name[base] != NEW_FILE_PATTERN[0])
        return false;
    const char* letters = name + base + 1;
    const size_t count = strlen(NEW_FILE_PATTERN) - 1;
    return strlen(letters) == count && strspn(letters, NEW_FILE_LETTERS) == count;
}

// A game killed mid-save leaves its new file in the working directory. Another game saving there
// at this moment has just written its own, so only regular files left unchanged for a while go.
void removeStaleNewFiles() {
    DIR* directory = opendir(".");
    if (!directory) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        struct stat status;
        if (!isNewFileName(entry->d_name) ||
            fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode) && now - status.st_mtime > STALE_SECONDS)
            unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}

}  // namespace

bool readSettingsFile() {
    removeStaleNewFiles();
    FILE* file = openForReading();
    if (!file) return false;
    readFromConfig(file);
    fclose(file);
    return true;
}

void writeSettingsFile() {
    const char* why = replaceWholeFile(string_Velmora_config, writeConfigBytes, nullptr);
    if (why) printf("The settings were not saved in %s: %s\n", string_Velmora_config, why);
}
