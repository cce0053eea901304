#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bosses/boss_enemy.h"
#include "effects/explosion_engine.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "program_run.h"
#include "tests/play_game_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr uint32_t FRAME_MS = 16;
constexpr uint16_t BONUS_ORANGE = 0xFBE0;  // a chain bonus's digits

void keepLast(const uint16_t* frame, uint32_t, void* context) {
    auto* last = static_cast<std::vector<uint16_t>*>(context);
    last->assign(frame, frame + SCREEN_PIXELS);
}

// A solid block on the ship's starting point destroys it every time it is vulnerable.
TEST_F(PlayGameTest, ContinueAfterTheLastLifeGivesFourLivesAndAnEmptyGauge) {
    level.enemy(160, 180, ENEMY_SOLID_PROP);
    key(1000, 26000, KEY_ENTER);  // held: every prompt is answered at once
    key(28000, 28500, KEY_ESCAPE);
    // While the last ship explodes, the game still holds a score, chains, a bullet and a kill.
    G_afterFrame = [this] {
        if (Level::p->getLives() != 0 || G_record.continues != 0) return;
        G_score = 5000;
        G_maxChain = 3;
        G_chainStatus = 2;
        G_inChainCount = 1;
        if (pool().bulletCount == 0)
            pool().add(toFixed(100), toFixed(100), 0, 0, IMAGE_ENEMY_BULLET_0_LIGHT, LIGHT, true,
                       0);
        enemies().destroyedEnemies.relevant[7] = true;
    };
    play();
    EXPECT_GE(G_record.continues, 1);
    EXPECT_GT(G_record.framesAtContinue, 4 * 250) << "four ships, each with its whole explosion";
    EXPECT_EQ(G_record.livesAfterContinue, 4);
    EXPECT_EQ(G_record.powerAfterContinue, 0);
    EXPECT_EQ(G_record.scoreAfterContinue, 0);
    EXPECT_EQ(G_record.maxChainAfterContinue, 0);
    EXPECT_EQ(G_record.chainAfterContinue, 0);
    EXPECT_EQ(G_record.bulletsAfterContinue, 0);
    EXPECT_EQ(G_record.killsKeptAfterContinue, 0);
    EXPECT_EQ(G_record.gamesEnded, 1);
}

// The full gauge of a new game alternates frame by frame between the light colour and white.
TEST_F(PlayGameTest, FullGaugeBlinksFromOneFrameToTheNext) {
    std::vector<std::vector<uint16_t>> shown;
    headlessSetFrameSink(
        [](const uint16_t* frame, uint32_t, void* context) {
            static_cast<std::vector<std::vector<uint16_t>>*>(context)->emplace_back(
                frame, frame + SCREEN_PIXELS);
        },
        &shown);
    G_afterFrame = [this] {
        if (G_record.frames == 4) escapeNow();
    };
    play();
    headlessSetFrameSink(nullptr, nullptr);
    ASSERT_GE(shown.size(), 4u);
    for (int f = 0; f < 4; ++f)
        for (int s = 0; s < 12; ++s)
            // The top line of slot s, at its right end.
            EXPECT_EQ(shown[f][(50 + 14 * s - 9) * SCREEN_W + 15],
                      f % 2 == 0 ? LIGHT_GAUGE : COLOUR_WHITE)
                << "frame " << f + 1 << " slot " << s;
    wait_no_key_pressed(KEY_ESCAPE);
}

// The five frames after a pause ignore the pause key; the sixth pauses again. A pause seen
// ends the game, as Escape is pressed soon after; otherwise the game plays on until then.
TEST_F(PlayGameTest, PauseKeyIsIgnoredForFiveFramesAfterAPause) {
    constexpr int PAUSED_IN = 12;  // the frame that reads the first press
    struct Case {
        int after;  // frames after PAUSED_IN that read the second press
        bool pauses;
    };
    for (const Case& c : {Case{2, false}, Case{5, false}, Case{6, true}, Case{7, true}}) {
        SCOPED_TRACE(c.after);
        G_record = PlayRecord();
        G_afterFrame = [this, &c] {
            const int frame = G_record.frames;
            if (frame == PAUSED_IN - 2)
                keysFromNow({{0, G_pauseKey, true},
                             {50, G_pauseKey, false},
                             {1000, G_pauseKey, true},
                             {1050, G_pauseKey, false}});
            if (frame == PAUSED_IN + c.after - 2) keysFromNow({{0, G_pauseKey, true}});
            if (frame == PAUSED_IN + c.after - 1)
                keysFromNow(
                    {{0, G_pauseKey, false}, {500, KEY_ESCAPE, true}, {800, KEY_ESCAPE, false}});
        };
        level = ScriptStreamBuilder();
        play();
        if (c.pauses)
            EXPECT_EQ(G_record.frames, PAUSED_IN + c.after) << "Escape during the second pause";
        else
            EXPECT_GT(G_record.frames, PAUSED_IN + c.after + 20) << "Escape in play";
        wait_no_key_pressed(KEY_ESCAPE);
    }
}

// Kills during the boss warning and the fight count towards no chain.
TEST_F(PlayGameTest, KillsDuringABossFightMakeNoChain) {
    struct Case {
        int phase;
        int framesInPhase;  // when three light ships are destroyed
    };
    for (const Case& c : {Case{PHASE_BOSS_WARNING, 10}, Case{PHASE_BOSS_FIGHT, 5}}) {
        SCOPED_TRACE(c.phase);
        G_record = PlayRecord();
        level = ScriptStreamBuilder();
        level.command(CODE_BOSS, {0});
        int inPhase = 0;
        int checked = 0;
        G_afterFrame = [this, &c, &inPhase, &checked] {
            if (inPhase > c.framesInPhase && checked == 0) {
                // The pool recorded the kills in this frame's update.
                EXPECT_EQ(G_inChainCount, 0);
                EXPECT_EQ(G_chainStatus, 0);
                EXPECT_EQ(G_maxChain, 0);
                checked = G_record.frames;
                escapeNow();
            }
            if (Level::phase != c.phase || checked) return;
            if (++inPhase == c.framesInPhase)
                for (int x : {100, 140, 180}) enemyAt(x, 60, LIGHT).damage(LIGHT, 100);
        };
        play();
        EXPECT_GT(checked, 0);
        wait_no_key_pressed(KEY_ESCAPE);
    }
}

// A chain completed just before the boss warning shows its bonus until the fight begins, and
// not after.
TEST_F(PlayGameTest, ChainBonusesAreNotShownDuringABossFight) {
    level.command(CODE_WAIT_TIMER, {6});
    level.command(CODE_BOSS, {0});
    std::vector<uint16_t> last;
    headlessSetFrameSink(keepLast, &last);
    std::vector<int> orange;  // the bonus's pixels below the warning picture, frame by frame
    G_afterFrame = [&] {
        if (G_record.frames == 1)
            for (int x : {100, 140, 180}) enemyAt(x, 200, LIGHT).damage(LIGHT, 100);
        // The explosions there are orange too: they are put out, the bonus stays.
        for (ExplosionAnim& anim : enemies().explosions) anim.timer = 0;
        int count = 0;
        for (int y = 180; y < 220; ++y)
            for (int x = 100; x < SCREEN_W; ++x) count += last[y * SCREEN_W + x] == BONUS_ORANGE;
        orange.push_back(count);
        clear();  // as the next frame's backgrounds would
        if (G_record.frames == 8) {
            EXPECT_TRUE(Level::fightingBoss);
        }
        if (G_record.frames == 10) escapeNow();
    };
    play();
    ASSERT_GE(orange.size(), 10u);
    EXPECT_GT(orange[3 - 1], 0) << "the bonus of the chain, before the fight";
    for (int frame = 8; frame <= 10; ++frame) EXPECT_EQ(orange[frame - 1], 0) << frame;
    wait_no_key_pressed(KEY_ESCAPE);
}

// The boss falls with 37 seconds left on its clock: the fire bursts from the screen's centre,
// and the report pays 370000 once its score line appears.
TEST_F(PlayGameTest, BeatenBossPaysTheSecondsLeftTimesTenThousand) {
    level.command(CODE_WAIT_TIMER, {30});
    level.battleReport();
    int paid = -1;
    int launched = -1;
    G_afterFrame = [this, &paid, &launched] {
        if (G_record.frames == 5) {
            G_score = 5000;
            Level::be->timeout = 37;
            Level::phase = PHASE_BOSS_BEATEN;  // as the fight's last frame leaves it
        }
        if (G_record.frames == 6) {
            EXPECT_EQ(Level::phase, PHASE_BOSS_EXPLOSION);
            launched = 0;
            for (const ExpParticle* p : explosionArray) {
                if (!p->isActive()) continue;
                ++launched;
                EXPECT_EQ(p->x, toFixed(160));
                EXPECT_EQ(p->y, toFixed(120));
                // Half of 500 scales draws of -768 to 511.
                EXPECT_LE(std::max(std::abs(p->dx), std::abs(p->dy)), 768 * 250 / 256);
            }
        }
        if (Level::phase == PHASE_BATTLE_REPORT && G_gpTimer == 128) {
            EXPECT_EQ(G_score, 5000) << "not before the score line";
        }
        if (Level::phase == PHASE_BATTLE_REPORT && G_gpTimer == 130 && paid < 0) {
            paid = G_score - 5000;
            escapeNow();
        }
    };
    play();
    EXPECT_EQ(launched, 500);
    EXPECT_EQ(paid, 370000);
    wait_no_key_pressed(KEY_ESCAPE);
}

TEST_F(PlayGameTest, EscapeAtTheContinuePromptEndsTheGame) {
    level.enemy(160, 180, ENEMY_SOLID_PROP);
    key(25000, 25300, KEY_ESCAPE);
    std::vector<uint16_t> last;
    headlessSetFrameSink(keepLast, &last);
    play();
    EXPECT_EQ(G_record.continues, 1);
    EXPECT_EQ(G_record.gamesEnded, 1);
    EXPECT_FALSE(G_keys[KEY_ESCAPE]) << "the prompt waits for Escape to be released";
    // The frame goes on over the prompt and is the last one shown.
    EXPECT_TRUE(showsPicture(
        last.data(),
        pictureOf([] { centredWhiteText(120, "Continue ? (Enter/Esc : yes/no)"); }, INK), INK));
}

// Closing the window or a signal ends the game at once wherever it waits, as Escape would.
struct QuitInPlay {
    const char* where;
    void (*build)(ScriptStreamBuilder* level);
    uint32_t quitAt;
    int continues;
    int phase;  // of the last frame
};

const QuitInPlay QUITS_IN_PLAY[] = {
    // A solid block on the ship's starting point destroys it every time it is vulnerable.
    {"ContinuePrompt", [](ScriptStreamBuilder* level) { level->enemy(160, 180, ENEMY_SOLID_PROP); },
     25000, 1, PHASE_SCRIPT},
    {"BattleReport", [](ScriptStreamBuilder* level) { level->battleReport(); }, 2000, 0,
     PHASE_BATTLE_REPORT},
};

class QuitInPlayTest : public PlayGameTest, public testing::WithParamInterface<QuitInPlay> {};

TEST_P(QuitInPlayTest, EndsTheGameAtOnce) {
    const QuitInPlay& c = GetParam();
    c.build(&level);
    keys.push_back({c.quitAt, 0, false, EVENT_QUIT});
    play();
    EXPECT_EQ(G_record.continues, c.continues);
    EXPECT_EQ(G_record.lastPhase, c.phase);
    EXPECT_EQ(G_record.gamesEnded, 1);
    // Seen at the next present, the game ends with the frame after it.
    EXPECT_LE(headlessNow(), c.quitAt + 3 * FRAME_MS);
    EXPECT_TRUE(quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Where, QuitInPlayTest, testing::ValuesIn(QUITS_IN_PLAY),
                         [](const testing::TestParamInfo<QuitInPlay>& info) {
                             return std::string(info.param.where);
                         });

// The game stands still while paused: the virtual clock runs on, no frame is played.
TEST_F(PlayGameTest, PauseFreezesTheGameUntilPauseIsPressedAgain) {
    key(1000, 1050, G_pauseKey);
    key(3000, 3050, G_pauseKey);
    key(5000, 5300, KEY_ESCAPE);
    play();
    EXPECT_NEAR(G_record.frames, (5000 - 2050) / 16, 8) << "about two seconds without frames";
    EXPECT_EQ(G_record.powerAtStart, POWER_CEILING) << "a game starts with a full gauge";
}

TEST_F(PlayGameTest, EscapeDuringAPauseEndsTheGame) {
    key(1000, 1050, G_pauseKey);
    key(2000, 2300, KEY_ESCAPE);
    play();
    EXPECT_NEAR(G_record.frames, 1000 / 16, 5) << "the frames before the pause, and no more";
    EXPECT_EQ(G_record.gamesEnded, 1);
}

// Without its alarm sound the warning still ends, and lasts as long as with it.
TEST_F(PlayGameTest, BossWarningLastsAsLongWithoutTheAlarmSound) {
    level.command(CODE_BOSS, {0});
    key(6000, 6300, KEY_ESCAPE);
    std::vector<uint16_t> last;
    std::vector<uint16_t> warning;
    headlessSetFrameSink(keepLast, &last);
    G_afterFrame = [&] {
        if (G_record.warningFrames == 100 && warning.empty()) warning = last;
    };
    play();
    const int sounding = G_record.warningFrames;
    EXPECT_NEAR(sounding, 3500 / 16, 2) << "the alarm plays for 3.5 s";
    ASSERT_FALSE(warning.empty());
    EXPECT_TRUE(showsPicture(
        warning.data(),
        pictureOf([] { drawSprite(image_entries[IMAGE_BOSS_WARNING], 0, 72); }, INK), INK));
    G_afterFrame = nullptr;

    wait_no_key_pressed(KEY_ESCAPE);
    G_record = PlayRecord();
    freeSoundChunk(sound_entries[SOUND_BOSS_ALERT]);
    sound_entries[SOUND_BOSS_ALERT] = nullptr;
    keys.clear();
    key(headlessNow() + 6000, headlessNow() + 6300, KEY_ESCAPE);
    testing::internal::CaptureStdout();
    playWithKeys();
    std::string output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("Error happened : "), std::string::npos);
    EXPECT_NEAR(G_record.warningFrames, sounding, 1);
}

// The key script of a whole game, up to ms, and then a quit request.
std::string scriptUntil(const fs::path& script, uint32_t ms) {
    std::ifstream in(script);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("#") || std::stoul(line) < ms) kept += line + "\n";
    return kept + std::to_string(ms) + " quit\n";
}

// Without its alarm's file the first boss's warning ends on the very frame a sounding alarm
// ends it: the same game, with and without the file, shows the same frames into the fight.
TEST(BossWarning, WithoutItsAlarmFileShowsTheSameFramesIntoTheFight) {
    constexpr int FIGHT_FRAMES = 180;
    const std::string keys = scriptUntil(
        fs::path(VELMORA_SOURCE_DIR) / "tests" / "golden" / "autoplay-easy-keys.txt", 148000);
    ProgramRun sounding("alarm");
    ProgramRun silent("no-alarm");
    const fs::path sfx = fs::path(silent.directory) / "sfx";
    fs::remove(sfx);
    fs::copy(fs::path(VELMORA_BUILD_DIR) / "sfx", sfx, fs::copy_options::recursive);
    fs::remove(sfx / "boss_alert.wav");
    ASSERT_EQ(sounding.run(keys, "--trace --hash-every 1"), 0) << sounding.output;
    ASSERT_EQ(silent.run(keys, "--trace --hash-every 1"), 0) << silent.output;
    EXPECT_EQ(sounding.linesStartingWith("Error happened : ").size(), 0u);
    EXPECT_EQ(silent.linesStartingWith("Error happened : ").size(), 1u);

    const auto fight = sounding.linesStartingWith("trace: ");
    const auto begins = std::find_if(fight.begin(), fight.end(),
                                     [](const std::string& l) { return l.ends_with(" boss 0"); });
    ASSERT_NE(begins, fight.end()) << "the script reaches the first boss";
    EXPECT_EQ(silent.linesStartingWith("trace: "), fight);
    const auto a = sounding.linesStartingWith("hash: ");
    const auto b = silent.linesStartingWith("hash: ");
    ASSERT_GT(a.size(), std::stoul(begins->substr(strlen("trace: "))) + FIGHT_FRAMES)
        << "the script plays the fight's first seconds";
    ASSERT_EQ(a.size(), b.size());
    const auto differ = std::mismatch(a.begin(), a.end(), b.begin());
    EXPECT_TRUE(differ.first == a.end()) << *differ.first << " against " << *differ.second;
}

// A window that loses the keyboard pauses the game as the pause key would, and only the
// player's own key resumes it. Each pause tap is held past a pass of the pause screen.
constexpr uint32_t PAUSE_TAP = 150;
constexpr uint32_t RESUMED = 3000 + PAUSE_TAP;
constexpr uint32_t QUIT_AT = 5000;

struct FocusCase {
    const char* what;
    std::vector<uint32_t> pauseTaps;
    uint32_t blurAt;
    int frames;  // played before Escape
    bool endsPaused;
};

// The pause screen's box, as the player sees it over the frozen game.
void drawPauseBox() {
    fillRect(60, 100, 200, 40, COLOUR_WHITE);
    drawHLine(100, 60, 260, COLOUR_BLACK);
    drawHLine(140, 60, 260, COLOUR_BLACK);
    int x = (SCREEN_W - stringWidth("Paused")) / 2;
    int y = 116;
    drawString(&x, &y, 0, "Paused", COLOUR_BLACK, COLOUR_WHITE);
}

const FocusCase FOCUS_CASES[] = {
    {"lost in play, back by the pause key", {3000}, 1000, (1000 + QUIT_AT - RESUMED) / 16, false},
    {"lost in play, never back", {}, 1000, 1000 / 16, true},
    {"lost in the cooldown after a pause",
     {1000, 1500, 3000},
     1500 + PAUSE_TAP + 10,
     (1000 + 10 + QUIT_AT - RESUMED) / 16,
     false},
    {"lost during a pause: resumed for good",
     {1000, 3000},
     2000,
     (1000 + QUIT_AT - RESUMED) / 16,
     false},
    {"lost while the key that resumed is still held", {1000, 3000}, RESUMED - 10, 1000 / 16, true},
    // As in the black second before play: the first frame pauses.
    {"lost just before the game", {}, 0, 1, true},
};

TEST_F(PlayGameTest, LosingFocusPausesTheGameUntilThePlayersKey) {
    level.command(CODE_WAIT, {1000000});
    level.endOfGame();
    std::vector<uint16_t> last;
    headlessSetFrameSink(keepLast, &last);
    for (const FocusCase& c : FOCUS_CASES) {
        SCOPED_TRACE(c.what);
        G_record = PlayRecord();
        keys.clear();
        const uint32_t start = headlessNow();
        for (uint32_t tap : c.pauseTaps) key(start + tap, start + tap + PAUSE_TAP, G_pauseKey);
        keys.push_back({start + c.blurAt, 0, false, EVENT_BLUR});
        key(start + QUIT_AT, start + QUIT_AT + 300, KEY_ESCAPE);
        Level::stream = level.data();
        playWithKeys();
        EXPECT_NEAR(G_record.frames, c.frames, 8);
        if (c.endsPaused) {
            EXPECT_EQ(last[100 * SCREEN_W + 60], COLOUR_BLACK) << "the pause box";
            EXPECT_EQ(last[120 * SCREEN_W + 62], COLOUR_WHITE) << "the pause box";
            EXPECT_TRUE(showsPicture(last.data(), pictureOf(drawPauseBox, INK), INK));
        }
        wait_no_key_pressed(KEY_ESCAPE);
    }
}

// The continue prompt waits for the player anyway: a focus loss while it is shown changes
// nothing. Escape there ends the game at once, and Enter plays on without a pause. A late Escape
// ends a game left standing paused.
TEST_F(PlayGameTest, LosingFocusAtTheContinuePromptChangesNothing) {
    constexpr uint32_t BLUR_AT = 24000;  // the prompt is shown
    constexpr uint32_t ANSWER_AT = 25000;
    constexpr uint32_t LATE_ESCAPE = 27000;
    struct Case {
        const char* what;
        uint16_t answer;
        int framesAfterAnswer;
    };
    const Case cases[] = {
        {"Escape", KEY_ESCAPE, 0},
        {"Enter", KEY_ENTER, (LATE_ESCAPE - ANSWER_AT) / 16},
    };
    level.enemy(160, 180, ENEMY_SOLID_PROP);
    level.command(CODE_WAIT, {1000000});
    level.endOfGame();
    std::vector<uint16_t> last;
    headlessSetFrameSink(keepLast, &last);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        G_record = PlayRecord();
        keys.clear();
        const uint32_t start = headlessNow();
        keys.push_back({start + BLUR_AT, 0, false, EVENT_BLUR});
        key(start + ANSWER_AT, start + ANSWER_AT + 300, c.answer);
        key(start + LATE_ESCAPE, start + LATE_ESCAPE + 300, KEY_ESCAPE);
        Level::stream = level.data();
        playWithKeys();
        ASSERT_EQ(G_record.continues, 1);
        ASSERT_LT(G_record.framesAtContinue * 16, BLUR_AT) << "shown before the focus is lost";
        EXPECT_NEAR(G_record.frames - G_record.framesAtContinue, c.framesAfterAnswer, 8);
        EXPECT_FALSE(showsPicture(last.data(), pictureOf(drawPauseBox, INK), INK));
        wait_no_key_pressed(KEY_ESCAPE);
    }
}

}  // namespace
