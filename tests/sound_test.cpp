/*
 * Plays generated silent WAV files through the sound player on a headless mixer and checks when
 * music and effects start, end and report it. Time is virtual: it moves only when a test delays,
 * pumps or sets the clock, so expected times are exact. Music that ends during a delay only leaves
 * a request behind, and the next update starts the loop part, so tests move the clock first and
 * update afterwards. Hooks write to file-level globals, which the fixture clears before each test
 * along with the clock and the mixer.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/mixer_headless.h"
#include "shell/services/sound.h"

namespace {

namespace fs = std::filesystem;

// At this rate both test lengths are whole numbers of sample frames, 2205 for 100 ms and 11025 for
// 500 ms, so no sound ends early through rounding.
constexpr uint32_t RATE = 22050;
constexpr uint32_t FRAME_BYTES = 4;  // 16-bit stereo
constexpr uint32_t SHORT_MS = 100;
constexpr uint32_t LONG_MS = 500;
// SHORT_MS is no multiple of this, so a short part ends inside a frame, between 96 and 112 ms.
constexpr uint32_t FRAME_MS = 16;

// WAV numbers are little-endian, so the low byte goes first whatever the host's byte order.
void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}
void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A silent 16-bit stereo WAV whose data chunk claims claimedMs but holds only heldMs.
std::string wavBytes(uint32_t claimedMs, uint32_t heldMs) {
    // For 100 ms this is 2205 frames, or 8820 bytes. Dividing before multiplying by FRAME_BYTES
    // keeps the size a whole number of stereo frames.
    uint32_t claimed = RATE * claimedMs / 1000 * FRAME_BYTES;
    uint32_t held = RATE * heldMs / 1000 * FRAME_BYTES;
    std::string out = "RIFF";
    // The RIFF size leaves out its own 8-byte header: 4 bytes of WAVE, 24 of format chunk and 8 of
    // data header make the 36. It follows the claimed length, as the data size does, so a cut file
    // lies in both places.
    put32(out, 36 + claimed);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 2);
    put32(out, RATE);
    put32(out, RATE * FRAME_BYTES);
    put16(out, FRAME_BYTES);
    put16(out, 16);
    out += "data";
    put32(out, claimed);
    return out + std::string(held, '\0');
}

// In the order the sounds ended. The hook is a plain function without a context argument, so its
// results have to live outside the fixture.
std::vector<std::pair<int, uint32_t>> G_finished;  // channel and virtual time

void recordChannel(int channel) {
    G_finished.emplace_back(channel, headlessNow());
}

int G_musicEnds = 0;
void countMusicEnd() {
    G_musicEnds += 1;
}

// Owns the temporary files, the player and the loaded sounds of one test. The helpers keep what
// they load in the two vectors so that TearDown can free it.
class SoundTest : public ::testing::Test {
protected:
    fs::path dir;
    std::unique_ptr<SoundHandle> sound;
    std::vector<SoundChunk*> chunks;
    std::vector<SoundMusic*> musics;

    void SetUp() override {
        selectBackend(BACKEND_HEADLESS);
        headlessReset();
        headlessMixerReset();
        G_finished.clear();
        G_musicEnds = 0;
        // The process id and the test name keep tests running in parallel out of each other's
        // files.
        dir = fs::temp_directory_path() /
              ("velmora_sound_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Built here and not as a plain member, because constructing a player opens the audio
        // device, which must happen after the headless backend is chosen and the mixer is reset.
        sound = std::make_unique<SoundHandle>();
    }
    void TearDown() override {
        for (SoundChunk* c : chunks) freeSoundChunk(c);
        for (SoundMusic* m : musics) freeSoundMusic(m);
        headlessMixerReset();
        headlessReset();
        fs::remove_all(dir);
    }

    std::string file(const std::string& name, const std::string& bytes) {
        std::string path = (dir / name).string();
        FILE* f = fopen(path.c_str(), "wb");
        fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
        return path;
    }
    // Each call overwrites the same c.wav, so a chunk must be fully read by the time loading
    // returns.
    SoundChunk* chunk(uint32_t ms) {
        chunks.push_back(loadSoundChunk(file("c.wav", wavBytes(ms, ms)).c_str()));
        return chunks.back();
    }
    // Numbered by how many were loaded before, m0.wav, m1.wav and so on, so a later music does not
    // overwrite the file of an earlier one.
    SoundMusic* music(uint32_t ms) {
        std::string name = "m";
        name += std::to_string(musics.size()) + ".wav";
        std::string path = file(name, wavBytes(ms, ms));
        musics.push_back(loadSoundMusic(path.c_str()));
        return musics.back();
    }
    void frame() {
        backend().delay(FRAME_MS);
        sound->update();
    }
};

TEST_F(SoundTest, LoopPartStartsAtTheFirstUpdateAfterTheFirstPart) {
    SoundMusic* first = music(SHORT_MS);
    SoundMusic* loop = music(LONG_MS);
    ASSERT_EQ(sound->playBgMusic(first, loop), 0);
    // Seven frames run, from 0 to 96 ms. The last one moves the clock to 112, past the end at 100,
    // and its update has already started the loop part when musicPlaying is checked.
    while (headlessNow() < SHORT_MS) {
        EXPECT_EQ(headlessCurrentMusic(), first) << "at " << headlessNow();
        frame();
        EXPECT_TRUE(sound->musicPlaying());
    }
    EXPECT_EQ(headlessCurrentMusic(), loop) << "switched by the update of the frame at 112 ms";
    // 3200 ms, more than six rounds of the 500 ms loop part.
    for (int i = 0; i < 200; ++i) frame();
    EXPECT_EQ(headlessCurrentMusic(), loop) << "the loop part repeats";
}

TEST_F(SoundTest, StopDuringTheFirstPartNeverStartsTheLoop) {
    struct Case {
        uint32_t stopAt;
        const char* what;
    };
    // In the second case the hook has already asked for the loop part, so stopping must also drop
    // that request, or the later update would start it.
    const Case cases[] = {{SHORT_MS / 2, "halfway through"},
                          {SHORT_MS, "after the part ended, before the update"}};
    SoundMusic* first = music(SHORT_MS);
    SoundMusic* loop = music(LONG_MS);
    for (const Case& c : cases) {
        sound->playBgMusic(first, loop);
        backend().delay(c.stopAt);
        sound->stopBgMusic();
        backend().delay(LONG_MS);
        sound->update();
        EXPECT_FALSE(sound->musicPlaying()) << c.what;
    }
}

TEST_F(SoundTest, NewTwoPartMusicIsNotCutShortByABranchStillPending) {
    SoundMusic* first = music(SHORT_MS);
    SoundMusic* next = music(LONG_MS);
    SoundMusic* nextLoop = music(LONG_MS);
    sound->playBgMusic(first, nullptr);
    // The first music has now ended and its request for a loop part is pending. Starting new music
    // must clear it, or the update would replace next with nextLoop at once.
    backend().delay(SHORT_MS);
    sound->playBgMusic(next, nextLoop);
    sound->update();
    EXPECT_EQ(headlessCurrentMusic(), next);
}

TEST_F(SoundTest, LoopOnlyMusicLeavesAnEarlierHookRegistered) {
    SoundMusic* first = music(SHORT_MS);
    SoundMusic* boss = music(SHORT_MS);
    sound->playBgMusic(first, nullptr);
    EXPECT_EQ(sound->playBgMusic(nullptr, boss), 0);
    // 1600 ms is sixteen rounds of the boss music, so its repeats must not fire the hook either.
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(headlessCurrentMusic(), boss);
    EXPECT_FALSE(SoundHandle::launchLoop) << "replacing music does not call the hook";
    mixer().haltMusic();
    EXPECT_TRUE(SoundHandle::launchLoop) << "the old hook fires once the boss music ends";
}

TEST_F(SoundTest, NullLoopPartLeavesTheMusicSilent) {
    sound->playBgMusic(music(SHORT_MS), nullptr);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(sound->musicPlaying());
}

TEST_F(SoundTest, EffectsFillAllChannelsThenFreeThemAfterTheirLength) {
    SoundChunk* effect = chunk(SHORT_MS);
    for (int i = 0; i < 32; ++i) EXPECT_EQ(sound->quickPlaySFX(effect), i);
    EXPECT_EQ(sound->quickPlaySFX(effect), -1);
    // At 99 ms all 32 channels are still busy; one more millisecond frees them, and the lowest
    // free channel is taken first.
    backend().delay(SHORT_MS - 1);
    EXPECT_EQ(sound->quickPlaySFX(effect), -1);
    backend().delay(1);
    EXPECT_EQ(sound->quickPlaySFX(effect), 0);
    EXPECT_EQ(sound->quickPlaySFX(effect), 1);
}

TEST_F(SoundTest, ChannelFinishedHookTellsTheChannelWhenItsSoundEnds) {
    setChannelFinishedHook(recordChannel);
    SoundChunk* longer = chunk(LONG_MS);
    SoundChunk* shorter = chunk(SHORT_MS);
    EXPECT_EQ(sound->quickPlaySFX(longer), 0);
    backend().delay(30);
    EXPECT_EQ(sound->quickPlaySFX(shorter), 1);
    // The shorter sound starts at 30 and ends at 130, before the longer one that began at 0, so
    // the hook reports channel 1 first.
    for (int ms = 0; ms < 600; ++ms) backend().pump();
    std::vector<std::pair<int, uint32_t>> expected = {{1, 130}, {0, 500}};
    EXPECT_EQ(G_finished, expected);
}

// The page keeps the clock on the browser's, which leaps by whole frames and never goes back:
// a sound ends at the first reading at or past its length.
TEST_F(SoundTest, AClockMovedFromOutsideEndsTheSoundsOnIt) {
    setChannelFinishedHook(recordChannel);
    EXPECT_EQ(sound->quickPlaySFX(chunk(LONG_MS)), 0);
    headlessClockTo(LONG_MS - 1);
    // Setting the clock back from 499 to 100 is ignored. The next leap goes from 499 to 516, so
    // the end is reported at 516 and not at 500.
    headlessClockTo(SHORT_MS);
    EXPECT_EQ(headlessNow(), LONG_MS - 1);
    EXPECT_TRUE(G_finished.empty());
    headlessClockTo(LONG_MS + FRAME_MS);
    std::vector<std::pair<int, uint32_t>> expected = {{0, LONG_MS + FRAME_MS}};
    EXPECT_EQ(G_finished, expected);
}

TEST_F(SoundTest, DataCutShortPlaysForTheSamplesThatArePresent) {
    setChannelFinishedHook(recordChannel);
    // The header promises 44100 bytes but only 8820 follow, so the sound has to end at 100 ms, not
    // 500.
    std::string path = file("cut.wav", wavBytes(LONG_MS, SHORT_MS));
    chunks.push_back(loadSoundChunk(path.c_str()));
    ASSERT_NE(chunks.back(), nullptr);
    sound->quickPlaySFX(chunks.back());
    for (int ms = 0; ms < 200; ++ms) backend().pump();
    ASSERT_EQ(G_finished.size(), 1u);
    EXPECT_EQ(G_finished[0].second, SHORT_MS);
}

TEST_F(SoundTest, UnreadableFilesLoadAsNothingAndPlayNothing) {
    std::string wav = wavBytes(SHORT_MS, SHORT_MS);
    // Drops the 24 bytes of the format chunk, leaving the data chunk right after the RIFF header.
    std::string noFormat = wav.substr(0, 12) + wav.substr(36);
    std::string badFormat = wav;
    badFormat[20] = 2;  // an ADPCM tag
    std::string noChannels = wav;
    noChannels[22] = 0;
    struct Case {
        const char* what;
        std::string bytes;
    };
    // The case without channels must stay last, since the error text checked after the loop is the
    // one it leaves. The cut at 28 keeps 8 of the format chunk's 16 bytes; the cut at 40 keeps the
    // data tag but not its size.
    const Case cases[] = {
        {"empty", ""},
        {"not a WAV", "just some text, long enough to hold a header"},
        {"RIFF tag only", wav.substr(0, 4)},
        {"no chunks", wav.substr(0, 12)},
        {"format chunk cut short", wav.substr(0, 28)},
        {"data header cut short", wav.substr(0, 40)},
        {"data without format", noFormat},
        {"unknown sample format", badFormat},
        {"no channels", noChannels},
    };
    for (const Case& c : cases) {
        std::string path = file("bad.wav", c.bytes);
        EXPECT_EQ(loadSoundChunk(path.c_str()), nullptr) << c.what;
        EXPECT_EQ(loadSoundMusic(path.c_str()), nullptr) << c.what;
    }
    EXPECT_STREQ(soundError(), "0 channels")
        << "the last one's error says why the reader refused it";
    std::string missing = (dir / "missing.wav").string();
    EXPECT_EQ(loadSoundChunk(missing.c_str()), nullptr);
    EXPECT_EQ(loadSoundMusic(missing.c_str()), nullptr);
    EXPECT_EQ(sound->quickPlaySFX(nullptr), -1);
    EXPECT_EQ(sound->playBgMusic(nullptr, nullptr), -1);
    EXPECT_STRNE(soundError(), "");
}

TEST_F(SoundTest, PauseHoldsMusicTime) {
    sound->playBgMusic(music(LONG_MS), nullptr);
    backend().delay(200);
    sound->setPausedBgMusic(true);
    backend().delay(5000);
    EXPECT_TRUE(sound->musicPlaying()) << "paused music still counts as playing";
    sound->setPausedBgMusic(false);
    // 200 ms before the pause and 299 after it make 499 of 500, so the music has one millisecond
    // left; the 5000 paused ones do not count.
    backend().delay(LONG_MS - 200 - 1);
    EXPECT_TRUE(sound->musicPlaying());
    backend().delay(1);
    EXPECT_FALSE(sound->musicPlaying());
}

TEST_F(SoundTest, FadeOutEndsTheMusicAfterItsTimeEvenWhenAskedAgain) {
    // Passed as the loop part, so it repeats and only the fade can end it, although one round
    // lasts just 100 ms.
    sound->playBgMusic(nullptr, music(SHORT_MS));
    sound->fadeOutMusic(300, countMusicEnd);
    backend().delay(150);
    // Asking again at 150 ms must not restart the fade: it still ends at 300, not 450, and the
    // hook is called once.
    sound->fadeOutMusic(300, countMusicEnd);
    backend().delay(149);
    EXPECT_TRUE(sound->musicPlaying());
    backend().delay(1);
    EXPECT_FALSE(sound->musicPlaying());
    EXPECT_EQ(G_musicEnds, 1);
}

TEST_F(SoundTest, StoppingMusicCallsTheHookOnlyWhenOneIsSet) {
    sound->playBgMusic(nullptr, music(SHORT_MS));
    sound->fadeOutMusic(1000, countMusicEnd);
    mixer().haltMusic();
    EXPECT_EQ(G_musicEnds, 1) << "halting ends a fade and calls the hook, as SDL_mixer does";
    sound->playBgMusic(nullptr, music(SHORT_MS));
    sound->fadeOutMusic(1000, countMusicEnd);
    sound->stopBgMusic();
    EXPECT_EQ(G_musicEnds, 1) << "stopBgMusic removes the hook first";
}

TEST_F(SoundTest, SecondPlayerLeavesTheOpenDeviceAsItIs) {
    setAllVolumesToZero();
    SoundChunk* effect = chunk(LONG_MS);
    EXPECT_EQ(sound->quickPlaySFX(effect), 0);
    SoundHandle second;
    // Passing -1 only asks for the current value, in this call and the two below, so the checks
    // change nothing.
    EXPECT_EQ(mixer().allocateChannels(-1), 32);
    EXPECT_EQ(mixer().channelVolume(-1, -1), 0);
    EXPECT_EQ(mixer().musicVolume(-1), 0);
    EXPECT_EQ(second.quickPlaySFX(effect), 1) << "channel 0 is still busy";
}

TEST_F(SoundTest, MixerPicksUpTheClockAgainAfterAHeadlessReset) {
    setChannelFinishedHook(recordChannel);
    SoundChunk* effect = chunk(SHORT_MS);
    sound->quickPlaySFX(effect);
    backend().delay(SHORT_MS / 2);
    // The clock returns to 0 halfway through the first sound. That sound never reports its end,
    // and the new one is timed from the new zero, which gives a single entry at 100.
    headlessReset();
    EXPECT_EQ(sound->quickPlaySFX(effect), 0) << "what played before the reset is gone";
    for (int ms = 0; ms < 200; ++ms) backend().pump();
    std::vector<std::pair<int, uint32_t>> expected = {{0, SHORT_MS}};
    EXPECT_EQ(G_finished, expected);
}

// A machine without audio plays on the silent mixer, which times every sound as the device
// would have: a sound ends, and says so, when its file says.
TEST_F(SoundTest, DeviceThatWillNotOpenLeavesTheSoundsTimedSilently) {
    // The fixture's player has already opened the device, so the mixer is reset to make the next
    // player try to open it and fail.
    headlessMixerReset();
    headlessMixerFailOpen(true);
    testing::internal::CaptureStdout();
    SoundHandle player;
    const std::string output = testing::internal::GetCapturedStdout();
    EXPECT_EQ(output,
              "Can't initialize audio : No audio device available (no audio device could be "
              "opened: the game goes on silent)\n");
    EXPECT_EQ(mixer().allocateChannels(-1), 32);
    setChannelFinishedHook(recordChannel);
    SoundChunk* effect = chunk(SHORT_MS);
    // Times are taken relative to this reading, and the wait below runs to twice the sound's
    // length, so a late or second report would show up too.
    const uint32_t start = headlessNow();
    EXPECT_EQ(player.quickPlaySFX(effect), 0);
    while (headlessNow() < start + 2 * SHORT_MS) backend().pump();
    std::vector<std::pair<int, uint32_t>> expected = {{0, start + SHORT_MS}};
    EXPECT_EQ(G_finished, expected);
}

}  // namespace
