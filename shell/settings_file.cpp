#include "shell/settings_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "platform/regular_file.h"
#include "shell/config.h"

namespace {

const char* const NOT_REGULAR = "not a regular file";
// mkstemp's pattern, after the file's own name so that the new file lies beside it.
const char* const NEW_FILE_PATTERN = ".XXXXXX";
// The characters mkstemp puts in place of the X's.
const char* const NEW_FILE_LETTERS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A save takes well under a second; a new file left unchanged this long is no save's any more.
constexpr time_t STALE_SECONDS = 60;
constexpr mode_t ACCESS_BITS = S_IRWXU | S_IRWXG | S_IRWXO;  // the permissions the new file keeps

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

// A link is followed, so that it stays a link to the new file. A file the player cannot write
// (made read-only on purpose) is left as it is. Returns why not, or nullptr.
const char* findTarget(Target* target) {
    struct stat status;
    if (stat(string_Velmora_config, &status) != 0) {
        int error = errno;
        bool absent = error == ENOENT && lstat(string_Velmora_config, &status) != 0;
        if (!absent) return strerror(error);
        *target = Target{string_Velmora_config, creationMode(), false};
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) return NOT_REGULAR;
    if (access(string_Velmora_config, W_OK) != 0) return strerror(errno);
    char* resolved = realpath(string_Velmora_config, nullptr);
    if (!resolved) return strerror(errno);
    *target = Target{resolved, static_cast<mode_t>(status.st_mode & ACCESS_BITS), true};
    free(resolved);
    return nullptr;
}

// The file ends where the bytes do, a new file takes the permissions asked (mode), and the bytes
// are on the disk before they count as saved.
int settle(int fd, const mode_t* mode) {
    const off_t end = lseek(fd, 0, SEEK_CUR);
    if (end < 0 || ftruncate(fd, end) != 0) return errno;
    if (mode && fchmod(fd, *mode) != 0) return errno;
    return fsync(fd) != 0 ? errno : 0;
}

// Every write is checked at the flush. mode is nullptr for the old file written over, which
// keeps its own.
const char* fill(int fd, const mode_t* mode) {
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        int error = errno;
        close(fd);
        return strerror(error);
    }
    errno = 0;
    writeToConfig(file);
    int error = 0;
    if (fflush(file) != 0 || ferror(file)) error = streamError();
    if (!error) error = settle(fd, mode);
    if (fclose(file) != 0 && !error) error = streamError();
    return error ? strerror(error) : nullptr;
}

// Where no new file can be made beside the old one (a directory the player may not write in),
// the old one is written over as editors do: whole once saved, though not at every moment.
const char* overwrite(const Target& target) {
    const int fd = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return strerror(errno);
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return NOT_REGULAR;
    }
    return fill(fd, nullptr);
}

// The new file is removed whatever stops it from becoming the settings.
const char* replace(const Target& target) {
    std::string fresh = target.path + NEW_FILE_PATTERN;
    int fd = mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) return target.exists ? overwrite(target) : strerror(errno);
    const char* why = fill(fd, &target.mode);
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
    Target target;
    const char* why = findTarget(&target);
    if (!why) why = replace(target);
    if (why) printf("The settings were not saved in %s: %s\n", string_Velmora_config, why);
}
