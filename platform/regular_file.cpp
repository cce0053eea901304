/*
 * Opens a path for reading only when it is a regular file both before and after the open, and
 * answers with a descriptor and size, an errno, or the notRegular mark.
 */
#include "platform/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

RegularFile refused(int error) {
    RegularFile file;
    file.error = error;
    return file;
}

RegularFile notRegular() {
    RegularFile file;
    file.notRegular = true;
    return file;
}

}  // namespace

RegularFile openRegularFile(const char* path) {
    struct stat status;
    if (stat(path, &status) != 0) return refused(errno);
    if (!S_ISREG(status.st_mode)) return notRegular();
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return refused(errno);
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return notRegular();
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
