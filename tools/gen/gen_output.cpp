/*
 * Ends a generator with a message on failure and puts its finished bytes on disk. A write compares
 * with the old file first, then goes through a neighbouring file and a rename.
 */
#include "tools/gen/gen_output.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>

const char* G_generatorName = "velmora-gen";

namespace {

constexpr int USAGE_STATUS = 2;

// A file that is absent or cannot be opened counts as different, so writeIfChanged goes on to
// write it.
bool holds(const std::filesystem::path& path, const std::string& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    const std::string old{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return old == bytes;
}

bool writeWhole(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    // Closing flushes the buffered bytes, so a full disk still shows in the state returned below.
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

void fail(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::fprintf(stderr, "%s: error: ", G_generatorName);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::exit(EXIT_FAILURE);
}

void fail(const std::string& message) {
    // The message may hold percent signs, so it must not be the format itself.
    fail("%s", message.c_str());
}

void requireArguments(int argc, int count, const char* arguments) {
    if (argc == count + 1) return;
    std::fprintf(stderr, "usage: %s %s\n", G_generatorName, arguments);
    std::exit(USAGE_STATUS);
}

void writeIfChanged(const std::filesystem::path& path, const std::string& bytes) {
    if (holds(path, bytes)) return;
    std::error_code error;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    if (error) fail("cannot create %s: %s", path.parent_path().c_str(), error.message().c_str());
    std::filesystem::path temporary = path;
    // out.png becomes out.png.new in the same directory, which lets the rename replace the target
    // without copying.
    temporary += ".new";
    if (!writeWhole(temporary, bytes)) {
        std::filesystem::remove(temporary, error);
        fail("cannot write %s", path.c_str());
    }
    std::filesystem::rename(temporary, path, error);
    if (error) fail("cannot write %s: %s", path.c_str(), error.message().c_str());
}
