#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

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
