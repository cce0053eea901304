/*
 * Joins the byte format of config.h to the platform's file helpers, for one fixed path, and turns
 * their failures into printed lines.
 */
#include "shell/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/regular_file.h"
#include "shell/config.h"

namespace {

// A file missing or out of reach gives the defaults without a word.
FILE* openForReading() {
    const RegularFile opened = openRegularFile(string_Velmora_config);
    if (opened.notRegular)
        printf("%s is not a regular file, using the default settings\n", string_Velmora_config);
    if (opened.fd < 0) return nullptr;
    FILE* file = fdopen(opened.fd, "rb");
    // Only a successful fdopen takes over the descriptor, which fclose then closes with the
    // stream.
    if (!file) close(opened.fd);
    return file;
}

// The context goes unused, hence the nullptr writeSettingsFile passes.
void writeConfigBytes(FILE* file, const void*) {
    writeToConfig(file);
}

}  // namespace

bool readSettingsFile() {
    removeStaleNewFiles(string_Velmora_config);
    FILE* file = openForReading();
    if (!file) return false;
    readFromConfig(file);
    fclose(file);
    // True means the file was opened, even if it was empty.
    return true;
}

void writeSettingsFile() {
    const char* why = replaceWholeFile(string_Velmora_config, writeConfigBytes, nullptr);
    if (why) printf("The settings were not saved in %s: %s\n", string_Velmora_config, why);
}
