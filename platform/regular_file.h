#pragma once
#include <sys/types.h>

// The files the program reads and writes itself: the settings, the replays and the sounds.

// The permissions a new file asks for, before the umask.
constexpr mode_t NEW_FILE_MODE = 0666;

// A file opened for reading, or why it was not.
struct RegularFile {
    int fd = -1;
    int error = 0;            // errno, when the system refused (to stat or to open)
    bool notRegular = false;  // it is, or became while opening, something else
    off_t size = 0;           // as the open file stats
};

// Opening a device can act on it, so only what stats as a regular file is opened; the open
// descriptor is checked again, which catches a file swapped in between, and O_NONBLOCK keeps a
// pipe swapped in from blocking the open. The caller closes fd.
RegularFile openRegularFile(const char* path);

// The errno of a stream's failure: a stream may fail without setting it.
int streamError();
