#pragma once
#include <cstdio>

// Velmora.cfg on disk, read and written through the byte format of config.h.

// Reads the settings from a regular file or a link to one. Anything else in its place (a pipe,
// a device, a directory, a socket) is refused with a line saying so, without blocking and
// without reading from it. Returns false when nothing was read: the caller sets the defaults.
// First removes the new files of saves killed before they were renamed (Velmora.cfg.XXXXXX,
// regular files unchanged for a minute), and nothing else.
bool readSettingsFile();

// Writes the settings to a new file beside the old one and renames it over, so the file is
// always whole: the old one untouched, or the new one. Where no new file can be made there, a
// writable old file is written over in place. A failure is printed, never fatal, and leaves no
// new file behind.
void writeSettingsFile();

// What a saved file holds: write puts it into the file, from context.
struct FileContents {
    void (*write)(FILE* file, const void* context);
    const void* context;
};

// Saves path as writeSettingsFile saves Velmora.cfg: a new file renamed over the old one, or the
// old one written over in place. Returns why it was not saved, or nullptr.
const char* saveFile(const char* path, const FileContents& contents);
