#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "bosses/boss1.h"
#include "bosses/boss_enemy.h"
#include "level/drawing_candidates.h"
#include "platform/draw.h"
#include "tests/play_game_fixture.h"

namespace {

// What a frame of a game shows and starts from, compared between a first and a second game.
struct FrameLook {
    int phase;
    Camera camera;
    CameraTravel travel;
    int minX, maxX;
    bool fireDrawn;
    bool bossFighting;
    int maxChain;
    uint64_t pixels;  // of the frame shown, when it is sampled; 0 for the others

    bool operator==(const FrameLook& o) const {
        return phase == o.phase && camera.x1 == o.camera.x1 && camera.y1 == o.camera.y1 &&
               camera.x2 == o.camera.x2 && camera.y2 == o.camera.y2 && travel == o.travel &&
               minX == o.minX && maxX == o.maxX && fireDrawn == o.fireDrawn &&
               bossFighting == o.bossFighting && maxChain == o.maxChain && pixels == o.pixels;
    }
};

std::ostream& operator<<(std::ostream& out, const FrameLook& f) {
    return out << "phase " << f.phase << ", camera " << f.camera.x1 << "," << f.camera.y1 << " "
               << f.camera.x2 << "," << f.camera.y2 << ", path "
               << (reinterpret_cast<const void*>(f.travel)) << ", playfield " << f.minX << ".."
               << f.maxX << (f.fireDrawn ? ", fire drawn" : "")
               << (f.bossFighting ? ", boss fighting" : "") << ", max chain " << f.maxChain
               << ", pixels " << f.pixels;
}

// Every frame shown at first, where leftovers of the last game would be seen, then a sample.
constexpr uint32_t EVERY_FRAME_UNTIL = 64;
constexpr uint32_t PIXEL_SAMPLE = 16;
constexpr int SECOND_BOSS = 1;
constexpr int CLIMB_PATH = 4;  // chapter 2's second half, where the playfield narrows
// The measured frame rate is drawn here; it rightly shows the last game's rate for a moment.
constexpr int RATE_LEFT = 148, RATE_RIGHT = 184, RATE_TOP = 228;

uint64_t hashFrame(const uint16_t* frame) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (int y = 0; y < SCREEN_H; ++y)
        for (int x = 0; x < SCREEN_W; ++x) {
            if (y >= RATE_TOP && x >= RATE_LEFT && x < RATE_RIGHT) continue;
            h = (h ^ frame[y * SCREEN_W + x]) * 0x100000001b3ULL;
        }
    return h;
}

// Where the first game of a row is left; null plays it to its end.
typedef bool (*StopWhen)(const FrameLook& frame, bool continueShown);

struct Recorder {
    std::vector<FrameLook> frames;
    uint32_t presented = 0;  // frames shown in this game
    uint64_t pendingPixels = 0;
    bool continueShown = false;
    StopWhen stop = nullptr;
    size_t stopAfter = 0;  // frames, 0 for no limit
    int explosionFrames = 0;
    int secondBossFightFrames = 0;
};
Recorder G_recorder;

void onPresented(const uint16_t* frame, uint32_t, void*) {
    const uint32_t n = ++G_recorder.presented;
    if (n <= EVERY_FRAME_UNTIL || n % PIXEL_SAMPLE == 0)
        G_recorder.pendingPixels = hashFrame(frame);
}

void onFrameEnded() {
    Recorder& r = G_recorder;
    const FrameLook look = {Level::phase,   DC->camera,          DC->travel, G_minX,         G_maxX,
                            explosionGoing, Level::be->fighting, G_maxChain, r.pendingPixels};
    r.pendingPixels = 0;
    r.frames.push_back(look);
    r.explosionFrames += look.phase == PHASE_BOSS_EXPLOSION;
    r.secondBossFightFrames += Level::be->id == SECOND_BOSS && look.bossFighting;
    const bool stopHere = r.stop && r.stop(look, r.continueShown);
    if (stopHere || (r.stopAfter && r.frames.size() >= r.stopAfter)) Level::gameEnded = true;
    r.continueShown = false;
}

void onContinueShown() {
    G_recorder.continueShown = true;
}

void onNothing() {}
void onEnd(int) {}

const GameObserver G_lookRecorder = {onNothing, onFrameEnded, onContinueShown, onEnd};

bool afterAChainOfChains(const FrameLook& frame, bool) {
    return frame.maxChain == 3;
}

bool duringTheBossExplosion(const FrameLook&, bool) {
    return G_recorder.explosionFrames == 40;
}

// Its attack cycle opens with a long wait, so one is running.
bool duringTheSecondBossFight(const FrameLook&, bool) {
    return G_recorder.secondBossFightFrames == 100;
}

bool atAContinueInTheClimb(const FrameLook& frame, bool continueShown) {
    return continueShown && frame.travel == camTrav[CLIMB_PATH];
}

struct FirstGame {
    const char* name;
    StopWhen stop;
};

void PrintTo(const FirstGame& game, std::ostream* out) {
    *out << game.name;
}

const FirstGame firstGames[] = {
    {"QuitAfterAChainOfChains", afterAChainOfChains},
    {"QuitDuringTheBossExplosion", duringTheBossExplosion},
    {"QuitAtAContinueInTheClimb", atAContinueInTheClimb},
    {"QuitDuringTheSecondBossFight", duringTheSecondBossFight},
    {"Finished", nullptr},
};

// Two games of the shipped level in one run, fire and Enter held all the way, each from the
// start of the same random sequence: whatever the first game leaves behind, the second one
// must play exactly as far as the first did.
class SecondGame : public InProcessGame, public testing::WithParamInterface<FirstGame> {
protected:
    void SetUp() override {
        InProcessGame::SetUp();
        G_gameObserver = &G_lookRecorder;
        headlessSetFrameSink(onPresented, nullptr);
        key(0, UINT32_MAX, G_fireKey);
        key(0, UINT32_MAX, KEY_ENTER);
    }
    void TearDown() override {
        G_gameObserver = nullptr;
        headlessSetFrameSink(nullptr, nullptr);
        InProcessGame::TearDown();
    }
    // One game from the black screen that the shell shows before it, and from the first draw of
    // the random sequence. The first boss's bullet streams carry over from fight to fight on
    // purpose, so they are put back too.
    std::vector<FrameLook> playOne(StopWhen stop, size_t stopAfter) {
        G_recorder = Recorder();
        G_recorder.stop = stop;
        G_recorder.stopAfter = stopAfter;
        clearBufferB();
        std::srand(1);
        G_boss1Streams = BOSS1_STREAMS_AT_START;
        playGame();
        return G_recorder.frames;
    }
};

TEST_P(SecondGame, PlaysLikeTheFirst) {
    useKeys();
    const std::vector<FrameLook> first = playOne(GetParam().stop, 0);
    ASSERT_GT(first.size(), EVERY_FRAME_UNTIL);
    const std::vector<FrameLook> second = playOne(nullptr, first.size());
    ASSERT_EQ(second.size(), first.size());
    for (size_t i = 0; i < first.size(); ++i)
        ASSERT_EQ(second[i], first[i]) << "frame " << i + 1 << " of " << first.size();
}

INSTANTIATE_TEST_SUITE_P(After, SecondGame, testing::ValuesIn(firstGames),
                         [](const testing::TestParamInfo<FirstGame>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
