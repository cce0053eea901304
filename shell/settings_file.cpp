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

const char* const NOT_REGULAR = "not a regular file";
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

// The file the bytes replace, and the permissions the new one takes from it.
struct Target {
    std::string path;
    mode_t mode = 0;
    bool exists = false;
};

mode_t creationMode() {
    mode_t mask = umask(0);
    umask(mask);
    return NEW_FILE_MODE & ~mask;
}

// Returns why the file cannot be saved, or nullptr.
const char* findTarget(const char* path, Target* target) {
    struct stat status;
    if (stat(path, &status) != 0) {
        int error = errno;
        bool absent = error == ENOENT && lstat(path, &status) != 0;
        if (!absent) return strerror(error);
        *target = Target{path, creationMode(), false};
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) return NOT_REGULAR;
    target->exists = true;
    const int error = findReplaced(path, status, &target->path, &target->mode);
    return error ? strerror(error) : nullptr;
}

// The file ends where the bytes do, and the bytes are on the disk before they count as saved.
int settle(int fd) {
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ftruncate(fd, end) != 0) return errno;
    return fsync(fd) != 0 ? errno : 0;
}

// Every write is checked at the flush.
const char* fill(int fd, const FileContents& contents) {
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        int error = errno;
        close(fd);
        return strerror(error);
    }
    errno = 0;
    contents.write(file, contents.context);
    int error = 0;
    if (fflush(file) != 0 || ferror(file)) error = streamError();
    if (!error) error = settle(fd);
    if (fclose(file) != 0 && !error) error = streamError();
    return error ? strerror(error) : nullptr;
}

// Where no new file can be made beside the old one (a directory the player may not write in),
// the old one is written over as editors do: whole once saved, though not at every moment.
const char* overwrite(const Target& target, const FileContents& contents) {
    const int fd = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return strerror(errno);
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return NOT_REGULAR;
    }
    return fill(fd, contents);
}

// The new file is removed whatever stops it from becoming the settings.
const char* replace(const Target& target, const FileContents& contents) {
    std::string fresh;
    const int fd = makeFileBeside(target.path, target.mode, &fresh);
    if (fd < 0) return target.exists ? overwrite(target, contents) : strerror(errno);
    const char* why = fill(fd, contents);
    if (!why && rename(fresh.c_str(), target.path.c_str()) != 0) why = strerror(errno);
    if (why) unlink(fresh.c_str());
    return why;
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

void writeConfigContents(FILE* file, const void*) {
    writeToConfig(file);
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

const char* saveFile(const char* path, const FileContents& contents) {
    Target target;
    const char* why = findTarget(path, &target);
    return why ? why : replace(target, contents);
}

void writeSettingsFile() {
    const char* why = saveFile(string_Velmora_config, FileContents{writeConfigContents, nullptr});
    if (why) printf("The settings were not saved in %s: %s\n", string_Velmora_config, why);
}
