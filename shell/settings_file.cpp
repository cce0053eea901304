#include "shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/regular_file.h"
#include "shell/config.h"

namespace {

const char* const NOT_REGULAR = "not a regular file";
// mkstemp's pattern, after the file's own name so that the new file lies beside it.
const char* const NEW_FILE_PATTERN = ".XXXXXX";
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
        *target = Target{string_Velmora_config, creationMode()};
        return nullptr;
    }
    if (!S_ISREG(status.st_mode)) return NOT_REGULAR;
    if (access(string_Velmora_config, W_OK) != 0) return strerror(errno);
    char* resolved = realpath(string_Velmora_config, nullptr);
    if (!resolved) return strerror(errno);
    *target = Target{resolved, static_cast<mode_t>(status.st_mode & ACCESS_BITS)};
    free(resolved);
    return nullptr;
}

// Every write is checked at the flush, and the bytes are on the disk before the rename can make
// them the settings.
const char* fill(int fd, mode_t mode) {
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
    if (!error && (fchmod(fd, mode) != 0 || fsync(fd) != 0)) error = errno;
    if (fclose(file) != 0 && !error) error = streamError();
    return error ? strerror(error) : nullptr;
}

const char* replace(const Target& target) {
    std::string fresh = target.path + NEW_FILE_PATTERN;
    int fd = mkostemp(fresh.data(), O_CLOEXEC);
    if (fd < 0) return strerror(errno);
    const char* why = fill(fd, target.mode);
    if (!why && rename(fresh.c_str(), target.path.c_str()) != 0) why = strerror(errno);
    if (why) unlink(fresh.c_str());
    return why;
}

}  // namespace

bool readSettingsFile() {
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
