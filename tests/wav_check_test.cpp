/*
 * Builds WAV files as byte strings, well-formed or broken in one respect, and compares the
 * checker's answer with the expected refusal or length. A Wav starts as one second of silence, a
 * case's change alters its fields, bytes() lays them out and check() passes the result to checkWav
 * through a temporary file. A refusal is a string, and null means the file passes. The later tests
 * give checkWavFile a path instead, where the kind of file on disk and its use as sound or music
 * count too. The last one reads the game's own sounds, which must already be in the build
 * directory.
 */
#include "platform/wav_check.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "shell/services/assets.h"
#include "special_files.h"

namespace {

namespace fs = std::filesystem;

// Low byte first, as RIFF stores its numbers: le(22050, 4) is 0x5622 and gives the bytes 22 56 00
// 00.
std::string le(uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
    return out;
}

// A silent PCM file; each case changes what it is about.
struct Wav {
    uint16_t tag = 1;
    uint16_t channels = 1;
    uint32_t rate = 22050;
    uint16_t bits = 16;
    // Not derived from channels and bits, so a case that changes those must set this too unless
    // the product stays the same: 8-bit stereo is 2 channels of 1 byte, still 2.
    uint16_t blockAlign = 2;
    uint32_t fmtSize = 16;
    std::string fmtTag = "fmt ";
    std::string dataTag = "data";
    std::string before;   // chunks before the format
    std::string between;  // chunks between the format and the data
    std::string after;    // chunks after the data
    // Only what the chunk header declares. Lowering held alone makes a file whose samples are cut
    // short.
    uint32_t dataSize = 22050 * 2;
    uint32_t held = 22050 * 2;  // the bytes of samples the file holds

    std::string bytes() const {
        std::string fmt = le(tag, 2) + le(channels, 2) + le(rate, 4) + le(rate * blockAlign, 4) +
                          le(blockAlign, 2) + le(bits, 2);
        // The chunk really has fmtSize bytes, so a short one is refused for its length and not
        // because the next chunk starts in the wrong place. With 14 the last field, bits, is lost;
        // with 18 two zero bytes follow.
        fmt.resize(fmtSize < 16 ? fmtSize : 16);
        fmt += std::string(fmtSize > 16 ? fmtSize - 16 : 0, '\0');
        // No pad byte follows the samples, so a case that fills after needs an even held equal to
        // dataSize, or the next chunk is not where the header puts it.
        std::string body = "WAVE" + before + fmtTag + le(fmtSize, 4) + fmt + between + dataTag +
                           le(dataSize, 4) + std::string(held, '\0') + after;
        // The RIFF size leaves out its own 8 bytes: 4 + 24 + 8 + 44100 = 44136 for the default
        // file of 44144.
        return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
    }
};

struct Outcome {
    const char* refusal;  // null: passes
    uint32_t ms;          // its length when it passes
};

Outcome check(const std::string& bytes) {
    FILE* file = tmpfile();
    fwrite(bytes.data(), 1, bytes.size(), file);
    // Going back to the start is also what allows reading after writing on the same stream.
    rewind(file);
    WavFormat format;
    // Braces evaluate left to right, so checkWav has run before lengthMs is read; the order of
    // Outcome's fields matters here.
    Outcome outcome{checkWav(file, &format), format.lengthMs};
    fclose(file);
    return outcome;
}

struct Case {
    const char* what;
    // Gets a fresh Wav, so no case sees the changes of another.
    std::function<void(Wav&)> change;
    const char* refusal;
    uint32_t ms;  // when it passes
};

// Lengths count whole frames actually held, rounded up to a millisecond. At 192000 Hz in 16-bit
// stereo, 44100 bytes are 11025 frames, or 57.4 ms, hence 58. With 4411 bytes in mono the odd byte
// is dropped, leaving 2205 frames and 100 ms. The 0 beside a refusal is not compared.
const Case CASES[] = {
    {"as the build writes them", [](Wav&) {}, nullptr, 1000},
    {"8-bit stereo", [](Wav& w) { w.bits = 8, w.channels = 2; }, nullptr, 1000},
    {"16-bit stereo at 192000 Hz",
     [](Wav& w) { w.channels = 2, w.blockAlign = 4, w.rate = 192000; }, nullptr, 58},
    {"fmt chunk of 18 bytes", [](Wav& w) { w.fmtSize = 18; }, nullptr, 1000},
    {"odd chunk before the format, padded",
     [](Wav& w) { w.before = "LIST" + le(3, 4) + "abc" + std::string(1, '\0'); }, nullptr, 1000},
    {"chunk between format and data", [](Wav& w) { w.between = "fact" + le(4, 4) + "abcd"; },
     nullptr, 1000},
    {"data cut short", [](Wav& w) { w.held = 2205 * 2; }, nullptr, 100},
    {"half a frame at the end", [](Wav& w) { w.dataSize = w.held = 2205 * 2 + 1; }, nullptr, 100},
    {"no samples", [](Wav& w) { w.dataSize = w.held = 0; }, nullptr, 0},
    {"data size at the limit, cut short", [](Wav& w) { w.dataSize = 1u << 30; }, nullptr, 1000},
    {"data size above the limit", [](Wav& w) { w.dataSize = (1u << 30) + 1; }, "data size absurd",
     0},
    {"data size of 4 GiB", [](Wav& w) { w.dataSize = 0xFFFFFFFF; }, "data size absurd", 0},
    {"chunk after the data", [](Wav& w) { w.after = "LIST" + le(4, 4) + "INFO"; }, nullptr, 1000},
    {"a few stray bytes after the data", [](Wav& w) { w.after = "xyz"; }, nullptr, 1000},
    {"chunk after the data past the end", [](Wav& w) { w.after = "LIST" + le(40, 4) + "INFO"; },
     "chunk past end of file", 0},
    {"loop points", [](Wav& w) { w.between = "smpl" + le(36, 4) + std::string(36, '\0'); },
     "has loop points", 0},
    {"loop points after the data", [](Wav& w) { w.after = "smpl" + le(0, 4); }, "has loop points",
     0},
    {"0 channels", [](Wav& w) { w.channels = 0; }, "0 channels", 0},
    {"3 channels", [](Wav& w) { w.channels = 3, w.blockAlign = 6; }, "more than 2 channels", 0},
    {"sample rate 0", [](Wav& w) { w.rate = 0; }, "sample rate 0", 0},
    {"sample rate 192001", [](Wav& w) { w.rate = 192001; }, "sample rate above 192000", 0},
    {"IEEE float", [](Wav& w) { w.tag = 3, w.bits = 32, w.blockAlign = 4; }, "not PCM", 0},
    {"extensible", [](Wav& w) { w.tag = 0xFFFE; }, "not PCM", 0},
    {"ADPCM", [](Wav& w) { w.tag = 2; }, "not PCM", 0},
    {"24-bit", [](Wav& w) { w.bits = 24, w.blockAlign = 3; }, "not 8 or 16 bits", 0},
    {"0 bits", [](Wav& w) { w.bits = 0; }, "not 8 or 16 bits", 0},
    {"block align 0", [](Wav& w) { w.blockAlign = 0; }, "wrong block align", 0},
    {"block align of stereo in mono", [](Wav& w) { w.blockAlign = 4; }, "wrong block align", 0},
    {"fmt chunk of 14 bytes", [](Wav& w) { w.fmtSize = 14; }, "fmt chunk too short", 0},
    {"fmt chunk of 0 bytes", [](Wav& w) { w.fmtSize = 0; }, "fmt chunk too short", 0},
    {"no fmt chunk", [](Wav& w) { w.fmtTag = "junk"; }, "no fmt chunk before data", 0},
    {"no data chunk", [](Wav& w) { w.dataTag = "junk"; }, "no data chunk", 0},
    {"chunk past the end of the file", [](Wav& w) { w.between = "LIST" + le(0x7FFFFFFF, 4); },
     "chunk past end of file", 0},
    {"chunk of 4 GiB", [](Wav& w) { w.between = "LIST" + le(0xFFFFFFFF, 4); },
     "chunk past end of file", 0},
};

TEST(WavCheck, PassesWhatSdlMixerCanPlayAndSaysWhyNot) {
    for (const Case& c : CASES) {
        Wav wav;
        c.change(wav);
        Outcome outcome = check(wav.bytes());
        // EXPECT_STREQ takes two nulls as equal and null as different from any string, so one line
        // covers passing and refused cases.
        EXPECT_STREQ(outcome.refusal, c.refusal) << c.what;
        if (!c.refusal) {
            EXPECT_EQ(outcome.ms, c.ms) << c.what;
        }
    }
}

TEST(WavCheck, RefusesEveryCutInTheHeaders) {
    const std::string whole = Wav().bytes();
    // 44 is 12 bytes of RIFF and WAVE, 24 of format chunk and 8 of data header; a cut at 43 still
    // splits the data size.
    for (size_t keep = 0; keep < 44; ++keep) {
        EXPECT_NE(check(whole.substr(0, keep)).refusal, nullptr) << keep << " bytes";
    }
    // The header still declares 44100 bytes here: missing samples are accepted, missing headers
    // are not.
    EXPECT_EQ(check(whole.substr(0, 44)).refusal, nullptr) << "the headers and no samples";
}

TEST(WavCheck, RefusesWhatIsNotRiffWave) {
    const std::string whole = Wav().bytes();
    // The last two spoil one tag each in an otherwise whole file: the first four bytes, then the
    // four at offset 8. The zeros are long enough for a header, so length alone cannot be the
    // reason.
    const std::string cases[] = {"", "RIFF", "RIFX" + whole.substr(4),
                                 whole.substr(0, 8) + "AVI " + whole.substr(12),
                                 std::string(100, '\0')};
    for (const std::string& bytes : cases) {
        EXPECT_STREQ(check(bytes).refusal, "no RIFF/WAVE header") << bytes.size() << " bytes";
    }
}

// What is not a regular file is named and never opened: opening a FIFO with no writer would
// wait for ever, and a device may act on the open.
TEST(WavCheck, WhatIsNotARegularFileIsNamedTable) {
    const fs::path dir =
        fs::temp_directory_path() / ("velmora-wav-check-" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left, as mkfifo and bind fail on a
    // name that exists.
    fs::remove_all(dir);
    fs::create_directories(dir);
    makeSpecialFile(fs::file_type::directory, dir / "directory.wav");
    makeSpecialFile(fs::file_type::fifo, dir / "fifo.wav");
    // The whole path must fit in sun_path, so a very long temporary directory fails here.
    makeSpecialFile(fs::file_type::socket, dir / "socket.wav");
    // The symlink type takes makeSpecialFile's default branch. The expected answer names the
    // device, so the check must follow the link.
    makeSpecialFile(fs::file_type::symlink, dir / "device.wav", "/dev/null");
    const struct {
        const char* name;
        const char* refusal;
    } cases[] = {
        {"directory.wav", "a directory, not a regular file"},
        {"fifo.wav", "a FIFO, not a regular file"},
        {"socket.wav", "a socket, not a regular file"},
        {"device.wav", "a device, not a regular file"},
        {"absent.wav", WAV_MISSING},
        {"absent/under.wav", WAV_MISSING},
        {"directory.wav/absent.wav", WAV_MISSING},
    };
    for (const auto& c : cases) {
        WavFormat format;
        EXPECT_STREQ(checkWavFile((dir / c.name).c_str(), WAV_SOUND, &format), c.refusal) << c.name;
    }
    // Removes the link to the device, not the device.
    fs::remove_all(dir);
}

// SDL_mixer loads an empty sound effect, but its music loader takes a data chunk that declares
// no samples for none at all.
TEST(WavCheck, MusicMustDeclareSamples) {
    const fs::path path =
        fs::temp_directory_path() / ("velmora-no-samples-" + std::to_string(getpid()) + ".wav");
    Wav empty;
    empty.dataSize = 0;
    empty.held = 0;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is checked.
    std::ofstream(path, std::ios::binary) << empty.bytes();
    WavFormat format;
    // The same file passes as a sound and is refused as music, so only the use makes the
    // difference.
    EXPECT_EQ(checkWavFile(path.c_str(), WAV_SOUND, &format), nullptr);
    EXPECT_STREQ(checkWavFile(path.c_str(), WAV_MUSIC, &format), "no samples");
    fs::remove(path);
}

TEST(WavCheck, EveryShippedSoundPasses) {
    auto expectPasses = [](const char* path, WavUse use) {
        WavFormat format;
        // The two literals join at compile time, so VELMORA_BUILD_DIR must be a string literal.
        const std::string file = VELMORA_BUILD_DIR "/" + std::string(path);
        EXPECT_EQ(checkWavFile(file.c_str(), use, &format), nullptr) << path;
        // Stricter than the checker, which takes rates up to 192000 and 8-bit samples too.
        EXPECT_EQ(format.rate, 22050u) << path;
        EXPECT_EQ(format.bits, 16u) << path;
        // A sound effect without samples would pass the check with length 0, so this is what
        // catches an empty one.
        EXPECT_GT(format.lengthMs, 0u) << path;
    };
    for (const char* path : sfxList) expectPasses(path, WAV_SOUND);
    for (const char* path : musicList) expectPasses(path, WAV_MUSIC);
}

}  // namespace
