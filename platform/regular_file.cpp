#include "platform/regular_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

RegularFile refused(int error) {
    RegularFile file;
    file.error = error;
    return file;
}

RegularFile notRegular(const struct stat& status) {
    RegularFile file;
    file.notRegular = true;
    file.type = status.st_mode & S_IFMT;
    return file;
}

const char* const NOT_REGULAR = "not a regular file";

// What a whole file is written with.
struct Filler {
    FileWriter write;
    const void* what;
};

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

// Returns why the file cannot be written, or nullptr.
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
const char* fill(int fd, const Filler& filler) {
    FILE* file = fdopen(fd, "wb");
    if (!file) {
        int error = errno;
        close(fd);
        return strerror(error);
    }
    errno = 0;
    filler.write(file, filler.what);
    int error = 0;
    if (fflush(file) != 0 || ferror(file)) error = streamError();
    if (!error) error = settle(fd);
    if (fclose(file) != 0 && !error) error = streamError();
    return error ? strerror(error) : nullptr;
}

// Where no new file can be made beside the old one (a directory the player may not write in),
// the old one is written over as editors do: whole once saved, though not at every moment.
const char* overwrite(const Target& target, const Filler& filler) {
    const int fd = open(target.path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return strerror(errno);
    struct stat status;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return NOT_REGULAR;
    }
    return fill(fd, filler);
}

// The new file is removed whatever stops it from taking the old one's place.
const char* replace(const Target& target, const Filler& filler) {
    std::string fresh;
    const int fd = makeFileBeside(target.path, target.mode, &fresh);
    if (fd < 0) return target.exists ? overwrite(target, filler) : strerror(errno);
    const char* why = fill(fd, filler);
    if (!why && rename(fresh.c_str(), target.path.c_str()) != 0) why = strerror(errno);
    if (why) unlink(fresh.c_str());
    return why;
}

}  // namespace

RegularFile openRegularFile(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return refused(errno);
    if (!S_ISREG(status.st_mode)) return notRegular(status);
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refused(errno);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return notRegular(status);
    }
    RegularFile file;
    file.fd = fd;
    file.size = status.st_size;
    return file;
}

int streamError() {
    // Callers clear errno before the stream call, or an older error would be reported here.
    return errno ? errno : EIO;
}

int findReplaced(const char* path, const struct stat& status, std::string* target, mode_t* mode) {
    if (access(path, W_OK) != 0) return errno;
    char* resolved = realpath(path, nullptr);
    if (!resolved) return errno;
    *target = resolved;
    free(resolved);
    *mode = status.st_mode & ACCESS_BITS;
    return 0;
}

int makeFileBeside(const std::string& target, mode_t mode, std::string* made) {
    std::string fresh = target + NEW_FILE_PATTERN;
    const int fd = mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (fchmod(fd, mode) != 0) {
        const int error = errno;
        close(fd);
        unlink(fresh.c_str());
        errno = error;
        return -1;
    }
    *made = fresh;
    return fd;
}

const char* replaceWholeFile(const char* path, FileWriter write, const void* what) {
    Target target;
    const char* why = findTarget(path, &target);
    return why ? why : replace(target, Filler{write, what});
}

namespace {

// A save takes well under a second; a new file left unchanged this long is no save's any more.
constexpr time_t STALE_SECONDS = 60;

// name followed by the pattern, its X's replaced: a name only a save gives.
bool isNewFileName(const char* entry, const char* name) {
    const size_t base = strlen(name);
    if (strncmp(entry, name, base) != 0 || entry[base] != NEW_FILE_PATTERN[0]) return false;
    const char* letters = entry + base + 1;
    const size_t count = strlen(NEW_FILE_PATTERN) - 1;
    return strlen(letters) == count && strspn(letters, NEW_FILE_LETTERS) == count;
}

}  // namespace

void removeStaleNewFiles(const char* name) {
    DIR* directory = opendir(".");
    if (!directory) return;
    const time_t now = time(nullptr);
    while (const dirent* entry = readdir(directory)) {
        struct stat status;
        if (!isNewFileName(entry->d_name, name) ||
            fstatat(dirfd(directory), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISREG(status.st_mode) && now - status.st_mtime > STALE_SECONDS)
            unlinkat(dirfd(directory), entry->d_name, 0);
    }
    closedir(directory);
}
