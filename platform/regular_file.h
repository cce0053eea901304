#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <string>

// The files the program reads and writes itself: the settings, the scores, the replays and the
// sounds.

// The permissions a new file asks for, before the umask.
constexpr mode_t NEW_FILE_MODE = 0666;
// The permissions a file keeps when a new one takes its place.
constexpr mode_t ACCESS_BITS = S_IRWXU | S_IRWXG | S_IRWXO;
// mkstemp's pattern, after the old file's name so that the new file lies beside it, and the
// characters it puts in place of the X's.
constexpr const char* NEW_FILE_PATTERN = ".XXXXXX";
constexpr const char* NEW_FILE_LETTERS =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// A file opened for reading, or why it was not.
struct RegularFile {
    int fd = -1;
    int error = 0;            // errno, when the system refused (to stat or to open)
    bool notRegular = false;  // it is, or became while opening, something else
    mode_t type = 0;          // what it is then (S_IFDIR, S_IFIFO, ...)
    off_t size = 0;           // as the open file stats
};

// Opening a device can act on it, so only what stats as a regular file is opened; the open
// descriptor is checked again, which catches a file swapped in between, and O_NONBLOCK keeps a
// pipe swapped in from blocking the open. The caller closes fd.
RegularFile openRegularFile(const char* path);

// The errno of a stream's failure: a stream may fail without setting it.
int streamError();

// The file a new one is to replace, path with status being a regular file: the file a link leads
// to, so that the link stays a link, and the permissions the new one keeps. A file the player
// cannot write (made read-only on purpose) is not to be replaced. 0, or errno.
int findReplaced(const char* path, const struct stat& status, std::string* target, mode_t* mode);

// A new file beside target, with the permissions mode; its name in made. The descriptor, or -1
// with errno, when nothing is left behind.
int makeFileBeside(const std::string& target, mode_t mode, std::string* made);

// Writes the bytes a file holds into it.
using FileWriter = void (*)(FILE* file, const void* what);

// Writes path whole with write: to a new file beside the old one (or the file a link leads to),
// renamed over it, so the file is always whole, the old one untouched or the new one. Where no
// new file can be made there, a writable old file is written over in place. A directory, a pipe
// or a device in its place is refused. Why the file was not written, or nullptr; no new file is
// left behind either way.
const char* replaceWholeFile(const char* path, FileWriter write, const void* what);

// A game killed mid-save leaves its new file (name and the pattern, its X's replaced) in the
// working directory. Another game saving there at this moment has just written its own, so only
// regular files left unchanged for a minute are removed, and nothing else.
void removeStaleNewFiles(const char* name);
