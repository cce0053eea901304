/*
 * Checks that the sounds under the build's sfx folder are plain mono 16-bit WAV files of the right
 * length and loudness, and that velmora-sfxgen turns a text source into such files or fails with a
 * nonzero status. Both halves read through readWav, which validates the header before it hands
 * over samples, so the length and peak helpers see decoded values only. The shipped files run
 * through parameterised tests fed from one table; the generator runs in a scratch directory made
 * and removed around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kSampleRate = 22050;
constexpr int kFullScale = 32767;

// Builds a little-endian number from its highest byte down: the bytes 0x22 0x56 give 0x56 << 8 |
// 0x22 = 22050. Indexing is unchecked, so the caller must know that at + count lies inside the
// vector; count may be 4 at most.
uint32_t le(const std::vector<uint8_t>& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
    return value;
}

// Compares exactly four bytes and never the terminator, so "fmt " needs its trailing space.
bool tagAt(const std::vector<uint8_t>& bytes, size_t at, const char* tag) {
    return std::equal(tag, tag + 4, bytes.begin() + at);
}

// Reads a 22050 Hz mono 16-bit PCM WAV file with a plain 44-byte header into `samples`.
// Returns what is wrong with it, or an empty string.
std::string readWav(const std::filesystem::path& path, std::vector<int16_t>& samples) {
    constexpr size_t kHeaderBytes = 44;
    std::ifstream in(path, std::ios::binary);
    if (!in) return "missing";
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Must come before the field checks: they index up to byte 43 unchecked, and the unsigned
    // subtractions of 8 and 44 below would wrap on a smaller file.
    if (bytes.size() < kHeaderBytes) return "shorter than a header";
    if (!tagAt(bytes, 0, "RIFF") || !tagAt(bytes, 8, "WAVE")) return "not RIFF/WAVE";
    // The RIFF size counts what follows its own field, so the 8 bytes of tag and size are left
    // out.
    if (le(bytes, 4, 4) != bytes.size() - 8) return "RIFF size does not match the file";
    if (!tagAt(bytes, 12, "fmt ") || le(bytes, 16, 4) != 16) return "no 16-byte fmt chunk";
    if (le(bytes, 20, 2) != 1) return "not PCM";
    if (le(bytes, 22, 2) != 1) return "not mono";
    if (le(bytes, 24, 4) != kSampleRate) return "not 22050 Hz";
    if (le(bytes, 28, 4) != kSampleRate * 2 || le(bytes, 32, 2) != 2) return "bad byte rate";
    if (le(bytes, 34, 2) != 16) return "not 16-bit";
    if (!tagAt(bytes, 36, "data")) return "no data chunk";
    if (le(bytes, 40, 4) != bytes.size() - kHeaderBytes) return "data size does not match";
    samples.clear();
    // The at + 1 bound leaves out an odd last byte instead of reading past the end.
    for (size_t at = kHeaderBytes; at + 1 < bytes.size(); at += 2)
        samples.push_back(static_cast<int16_t>(le(bytes, at, 2)));
    return "";
}

// Works in int because -32768 has the magnitude 32768, one more than int16_t can hold. No samples
// give 0.
int peak(const std::vector<int16_t>& samples) {
    int p = 0;
    for (int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
    return p;
}

// The cast comes before the division to keep the fraction: 2205 samples are 0.1 s.
double seconds(const std::vector<int16_t>& samples) {
    return static_cast<double>(samples.size()) / kSampleRate;
}

struct Expected {
    const char* path;
    // The lower bound is accepted, the upper one is not.
    double minSeconds, maxSeconds;
};

// Google Test finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected; without it a failure would print the struct as raw bytes.
void PrintTo(const Expected& e, std::ostream* out) {
    *out << e.path;
}

constexpr double kEffectMin = 0.01, kEffectMax = 1.0;

const Expected kFiles[] = {
    {"bullet/fire_enemy_0.wav", kEffectMin, kEffectMax},
    {"bullet/fire_enemy_1.wav", kEffectMin, kEffectMax},
    {"bullet/fire_enemy_2.wav", kEffectMin, kEffectMax},
    {"bullet/fire_enemy_homing.wav", kEffectMin, kEffectMax},
    {"bullet/fire_player_bullet.wav", kEffectMin, kEffectMax},
    {"bullet/fire_fragment.wav", kEffectMin, kEffectMax},
    {"bullet/impact.wav", kEffectMin, kEffectMax},
    {"enemy/explosion_big.wav", kEffectMin, kEffectMax},
    {"enemy/explosion_small.wav", kEffectMin, kEffectMax},
    {"enemy/laser_charge.wav", kEffectMin, kEffectMax},
    {"enemy/laser_release.wav", kEffectMin, kEffectMax},
    {"player/chain.wav", kEffectMin, kEffectMax},
    {"player/death.wav", kEffectMin, kEffectMax},
    {"player/switch.wav", kEffectMin, kEffectMax},
    {"menu/accept.wav", kEffectMin, kEffectMax},
    {"menu/back.wav", kEffectMin, kEffectMax},
    {"menu/cursor.wav", kEffectMin, kEffectMax},
    {"menu/select.wav", kEffectMin, kEffectMax},
    {"menu/start.wav", kEffectMin, kEffectMax},
    {"boss_alert.wav", 3.0, 4.0},  // the boss warning lasts as long as this plays
    {"music/Ideal_main.wav", 30.0, 90.0},
    {"music/Ideal_loop.wav", 16.0, 30.0},
    {"music/Butsutekkai.wav", 20.0, 30.0},
    {"music/Trial_main.wav", 30.0, 90.0},
    {"music/Trial_loop.wav", 16.0, 30.0},
};

class SoundFile : public testing::TestWithParam<Expected> {};

TEST_P(SoundFile, IsValidWavOfTheRightLength) {
    const Expected& e = GetParam();
    std::vector<int16_t> samples;
    // Stops the test with readWav's reason, so that no length is judged from samples that were not
    // read.
    ASSERT_EQ(readWav(std::filesystem::path(VELMORA_BUILD_DIR) / "sfx" / e.path, samples), "");
    EXPECT_GE(seconds(samples), e.minSeconds);
    EXPECT_LT(seconds(samples), e.maxSeconds);
}

TEST_P(SoundFile, IsAudibleWithoutClipping) {
    constexpr int kAudiblePeak = 3000;
    constexpr size_t kClippedPerMillion = 100;
    std::vector<int16_t> samples;
    ASSERT_EQ(readWav(std::filesystem::path(VELMORA_BUILD_DIR) / "sfx" / GetParam().path, samples),
              "");
    EXPECT_GE(peak(samples), kAudiblePeak);
    // Counts both ends of the range, -32768 included.
    size_t clipped = std::count_if(samples.begin(), samples.end(),
                                   [](int16_t s) { return s >= kFullScale || s <= -kFullScale; });
    // Cross-multiplied to stay in whole numbers: one second, 22050 samples, allows 2205000 on the
    // right, so 2 clipped samples pass and 3 fail.
    EXPECT_LE(clipped * 1000000, samples.size() * kClippedPerMillion);
}

// Test names must be unique and cannot hold slashes or dots: "bullet/impact.wav" becomes
// "bullet_impact". The cut of four characters relies on every path ending in ".wav".
std::string fileName(const testing::TestParamInfo<Expected>& info) {
    std::string name = info.param.path;
    name = name.substr(0, name.size() - 4);
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Sfx, SoundFile, testing::ValuesIn(kFiles), fileName);

// Runs the generator on a small source written to a scratch directory.
class SfxGen : public testing::Test {
protected:
    void SetUp() override {
        // CTest runs tests in parallel processes: name the directory after both.
        dir_ = std::filesystem::temp_directory_path() /
               ("velmora-sfxgen-" + std::to_string(getpid()) + "-" +
                testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown may have left files under the same name, and read()
        // could take an old output for a new one.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Returns the status as std::system gives it, so callers compare it with 0 only. The scratch
    // directory holds the source and receives the output.
    int run(const std::string& source) {
        // The temporary stream closes at the end of this statement, so the source is on disk
        // before the command starts.
        std::ofstream(dir_ / "source.txt") << source;
        std::string command = std::string(VELMORA_BUILD_DIR "/tools/velmora-sfxgen ") +
                              (dir_ / "source.txt").string() + " " + dir_.string() + " 2>/dev/null";
        return std::system(command.c_str());
    }

    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; after a
    // failure the caller gets an empty vector.
    std::vector<int16_t> read(const char* name) {
        std::vector<int16_t> samples;
        EXPECT_EQ(readWav(dir_ / name, samples), "") << name;
        return samples;
    }

    std::filesystem::path dir_;
};

// At 150 beats per minute and four steps a beat, a step is 0.1 s: 2205 samples.
const char* const kTune = R"(
tempo 150
steps 4
instrument beep
  wave sine
  env 0.001 0 1 0.05
end
pattern bar
  beep  C4 - - - | . . . . | E4 - . . | F#4 . . .   # a comment after a sharp
end
pattern half
  beep  G4 - . .
end
pattern tail
  beep  . . . . | . . . . | . . . . | . . . C5
end
pattern twoBars = bar bar+half
song song.wav twoBars tail
loop loop.wav tail
sound blip.wav
  wave square
  freq 880 -> 440
  for 0.2
  env 0.001 0.1 0.5 0.1
end
)";

TEST_F(SfxGen, LengthsFollowTheTempoGrid) {
    ASSERT_EQ(run(kTune), 0);
    // bar has 16 steps, and so has bar+half, as the shorter pattern adds no length; with the 16 of
    // tail that makes 48. The release of the last note does not lengthen the song.
    EXPECT_EQ(read("song.wav").size(), 48u * 2205);
    EXPECT_EQ(read("loop.wav").size(), 16u * 2205);
    EXPECT_EQ(read("blip.wav").size(), 6615u);  // held 0.2 s, released over 0.1 s
}

TEST_F(SfxGen, LoopStartCarriesTheTailOfItsEnd) {
    ASSERT_EQ(run(kTune), 0);
    std::vector<int16_t> loop = read("loop.wav");
    // 441 samples are 20 ms, and the range below needs that many. The pattern rests until its last
    // step, so sound at the start can only have come round from the end.
    ASSERT_GT(loop.size(), 441u);
    // The last note is still releasing when the loop wraps, so its first 20 ms sound.
    EXPECT_GT(peak(std::vector<int16_t>(loop.begin(), loop.begin() + 441)), 1000);
}

TEST_F(SfxGen, RejectsMalformedSources) {
    // Shows first that the tool runs and accepts a good source; a tool that could not start would
    // also return nonzero and pass every case below.
    ASSERT_EQ(run(kTune), 0);
    // A valid instrument precedes each body, so the fault lies in the body alone.
    const char* const kHeader = "instrument beep\n  wave sine\nend\n";
    const std::string kBad[] = {
        "pattern p\n  beep H4\nend\nsong s.wav p\n",  // not a note
        "pattern p\n  boop C4\nend\nsong s.wav p\n",  // unknown instrument
        "song s.wav nowhere\n",                       // unknown pattern
        "pattern a\n  beep C4 . .\nend\npattern b\n  beep C4 . . .\nend\n"
        "song s.wav a+b\n",                             // 3 steps do not fit 4
        "pattern p\n  beep C4\n",                       // no end
        "pattern p\n  beep x\nend\nsong s.wav p\n",     // hit without a freq
        "sound s.wav\n  wave sine\n  freq 440\nend\n",  // sound without a length
        "sound s.wav\n  wave organ\n  for 1\nend\n",    // unknown wave
        "sound s.wav\n  for 1\n  echo 0.1 1.5\nend\n",  // echo that never dies
    };
    for (const std::string& body : kBad) EXPECT_NE(run(kHeader + body), 0) << body;
}

}  // namespace
