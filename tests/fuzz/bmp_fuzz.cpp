// libFuzzer target: any bytes as a bitmap file. The loader either refuses them or returns an
// image whose header words agree with the file's own header and whose pixels were all there.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/bmp.h"

namespace {

constexpr uint16_t TRANSPARENT = 0xF81F;
constexpr size_t HEADER_SIZE = 54;

std::string scratchPath() {
    const char* dir = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    return std::string(dir) + "/velmora-bmp-fuzz-" + std::to_string(getpid()) + ".bmp";
}

uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void require(bool condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "bmp fuzz: %s\n", what);
    abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The loader explains each refusal on standard output; the fuzzer's own report is on stderr.
    require(freopen("/dev/null", "w", stdout) != nullptr, "cannot silence stdout");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = scratchPath();
    // A loader that leaked its file handle would soon make this open fail.
    FILE* file = fopen(path.c_str(), "wb");
    require(file != nullptr, "cannot write the scratch file");
    require(fwrite(data, 1, size, file) == size, "cannot write the scratch file");
    fclose(file);

    uint16_t* image = loadBMP(path.c_str(), TRANSPARENT);
    if (!image) return 0;
    require(size >= HEADER_SIZE && data[0] == 'B' && data[1] == 'M', "loaded a non-bitmap");
    require(data[28] == 24, "loaded another depth");
    require(image[0] == le32(data + 18) && image[1] == le32(data + 22), "size words differ");
    require(image[0] > 0 && image[1] > 0, "loaded an empty image");
    require(image[2] == TRANSPARENT, "transparent colour lost");
    uint64_t rowBytes = (uint64_t(image[0]) * 3 + 3) / 4 * 4;
    require(le32(data + 10) + rowBytes * image[1] <= size, "pixels read past the file's end");
    free(image);
    return 0;
}
