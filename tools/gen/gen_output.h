// What every generator does the same way: stopping with a message, and writing its outputs so
// that an unchanged output keeps its timestamp and nothing built from it is rebuilt.
#pragma once

#include <filesystem>
#include <string>

// The generator's name, which starts every message; main sets it before anything can fail.
extern const char* G_generatorName;

// Prints "NAME: error: MESSAGE" on standard error and exits with status 1.
[[noreturn]] void fail(const char* format, ...) __attribute__((format(printf, 1, 2)));
[[noreturn]] void fail(const std::string& message);

// Exits with status 2 and the usage line unless the program got exactly `count` arguments.
void requireArguments(int argc, int count, const char* arguments);

// Makes `path` hold `bytes`, creating its directory; leaves the file alone when it already holds
// them. A new content goes to a temporary file first, so a failed write keeps the old file.
void writeIfChanged(const std::filesystem::path& path, const std::string& bytes);
