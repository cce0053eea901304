/*
 * Runs one game from its first frame to its kept score. playGame sets up the level and a
 * GameState, then repeats playFrame until the quit bit is set or Level::gameEnded turns true.
 * Within a frame the phase step comes first, then input, objects, overlays, the present and the
 * wait, with chains counted near the end. Level::phase carries a boss encounter from warning
 * through fight and explosion back to the script. Several functions here and the sound hook move
 * it on, so their order in the frame matters.
 */
#include "shell/game_loop.h"

#include <cstdio>

#include "bosses/boss_enemy.h"
#include "effects/chain_notif.h"
#include "effects/explosion_engine.h"
#include "effects/particles.h"
#include "enemies/enemies_array.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "player/bullet_array.h"
#include "player/player.h"
#include "shell/battle_report.h"
#include "shell/chain_rules.h"
#include "shell/frame_stages.h"
#include "shell/game_observer.h"
#include "shell/hud.h"
#include "shell/scores.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"
#include "shell/services/input.h"
#include "shell/services/settings.h"
#include "shell/services/sound.h"

const GameObserver* G_gameObserver = nullptr;
const FrameStageHooks* G_frameStageHooks = nullptr;

namespace {

constexpr Fixed START_X = 0xA000;
constexpr Fixed START_Y = 0xB400;
constexpr int CHAIN_NOTIFS = 500;
constexpr int FRAME_RATE = 60;
constexpr int PAUSE_RATE = 10;
constexpr int PAUSE_COOLDOWN = 5;
constexpr int EXPLODED = 12;  // the ship's death counter once its explosion has played
constexpr int CONTINUE_Y = 120;
constexpr int WARNING_Y = 72;
constexpr int BOSS_EXPLOSION_PARTICLES = 500;
// Two different negatives: -2 means the alarm has not been tried, -1 that playSound failed. Were
// they one value, startAlarm would try again on each frame of a silent warning.
constexpr int NO_ALARM_YET = -2;
constexpr int NO_CHANNEL = -1;
// When the alarm cannot play, the warning still lasts as long as the alarm would, on the free
// countdown.
constexpr int ALARM_MS = 3500;
constexpr unsigned SILENT_ALARM_TIMER = 0;

const char* const string_continue = "Continue ? (Enter/Esc : yes/no)";
const char* const string_paused = "Paused";

struct GameState {
    int actionBits = 0;
    ChainNotif* chainNotifs = nullptr;
    ChainState chains;
    bool gaugeBlink = true;
    int pauseCooldown = 0;
    BattleReport report;
    GameTally tally;
};

// Takes a pointer to the member, so one function serves the events that have no argument. A
// missing observer and an event left null are both passed over.
void notify(void (*GameObserver::*event)()) {
    if (G_gameObserver && G_gameObserver->*event) (G_gameObserver->*event)();
}

void stage(FrameStage next) {
    if (G_frameStageHooks) G_frameStageHooks->stageBegins(next);
}

void resetScoring() {
    G_score = 0;
    G_power = POWER_CEILING;
    G_chainStatus = 0;
    G_inChainCount = 0;
    G_maxChain = 0;
}

// What lives for the whole run (the camera and its path, the playfield, the fire, the dots)
// starts every game as it started the first.
void clearWhatTheLastGameLeft() {
    DC->reset();
    G_minX = 0;
    G_maxX = SCREEN_W;
    stopExplosionEffect();
    G_particles->clear();
}

void startGame(GameState* game) {
    // The lines below reach through Level's pointers, so the level is set up before them.
    Level::init(1);
    game->chainNotifs = new ChainNotif[CHAIN_NOTIFS];
    game->chains = ChainState{{0, 0, 0}, game->chainNotifs, 0};
    Level::p->setx(START_X);
    Level::p->sety(START_Y);
    Level::counter = 0;
    G_hasFiredOnce = false;
    // While this is false, neither bossIntroDone nor endSilentAlarm can start a fight; startAlarm
    // sets it.
    G_runBoss = false;
    for (int i = 0; i < ENEMY_SLOTS; ++i) {
        Level::enemiesArray->data[i].deactivate();
        G_killedThisFrame[i] = -1;
    }
    resetScoring();
    G_gpTimer = 0;
    clearWhatTheLastGameLeft();
    notify(&GameObserver::gameStarted);
}

void stepBossFight() {
    // Asked on every frame of the fight, so the boss track starts again whenever the music has
    // stopped.
    if (!Level::soundSystem->musicPlaying())
        Level::soundSystem->playBgMusic(nullptr, music_entries[MUSIC_BOSS]);
    if (!Level::be->handle()) return;
    // Leaving PHASE_BOSS_FIGHT keeps stepPhase from coming here again, so the field is cleared
    // once per fight. The script moves on only when fightingBoss is false and the phase is back at
    // PHASE_SCRIPT.
    Level::phase = PHASE_BOSS_BEATEN;
    Level::fightingBoss = false;
    Level::enemiesArray->destroyAllEnemies();
    Level::bArray->clear();
}

// A sounding alarm ends while the frame waits for its slot; a silent one is looked at there, so
// that the fight starts on the same frame.
void endSilentAlarm() {
    if (Level::phase != PHASE_BOSS_WARNING || G_bossIntroChannel != NO_CHANNEL || !G_runBoss)
        return;
    if (timer_read(SILENT_ALARM_TIMER) > 0) return;
    Level::phase = PHASE_BOSS_FIGHT;
    G_runBoss = false;
}

void stepPhase() {
    // A copy, so at most one of the three steps runs in a frame: a phase that advanceLevel changes
    // is acted on here in the next one.
    int phase = Level::phase;
    if (phase == PHASE_SCRIPT && !Level::fightingBoss) Level::advanceLevel();
    if (phase == PHASE_INTRO) Level::executeIntro();
    if (phase == PHASE_BOSS_FIGHT) stepBossFight();
}

void startAlarm() {
    if (!Level::fightingBoss || Level::phase != PHASE_BOSS_WARNING) return;
    if (G_bossIntroChannel != NO_ALARM_YET) return;
    G_bossIntroChannel = playSound(SOUND_BOSS_ALERT);
    setChannelFinishedHook(bossIntroDone);
    G_runBoss = true;
    if (G_bossIntroChannel != NO_CHANNEL) return;
    printf("Error happened : %s\n", soundError());
    // No channel will finish and call bossIntroDone, so the countdown takes its place: 3500 ms are
    // loaded here, and endSilentAlarm looks once a frame until the timer is down to 0.
    timer_load(SILENT_ALARM_TIMER, ALARM_MS);
}

void updateObjects(int actionBits) {
    Level::p->handle(actionBits);
    Level::enemiesArray->handle();
    stage(STAGE_PROJECTILES);
    Level::bArray->handle();
    stage(STAGE_PARTICLES);
    G_particles->handle();
    stage(STAGE_FLUSH);
    DC->flush();
}

// The longest chain kept with a score is one of the stretch that made it.
void continueAfterLastLife(GameTally* tally) {
    // Cleared together with G_maxChain below, since tallyFrame is handed G_maxChain at the end of
    // this same frame. The count of bosses destroyed is kept.
    tally->longestChain = 0;
    Level::p->reset();
    G_score = 0;
    G_power = 0;
    G_chainStatus = 0;
    G_inChainCount = 0;
    G_maxChain = 0;
    Level::bArray->clear();
    Level::enemiesArray->destroyedEnemies.clear();
}

void offerContinue(GameTally* tally) {
    // Having no lives left is not enough: the death counter must also have passed 12, so the
    // ship's explosion plays out before the prompt stops the game.
    if (Level::p->getLives() != 0 || Level::p->deathCounter <= EXPLODED) return;
    notify(&GameObserver::continueShown);
    int x = (SCREEN_W - stringWidth(string_continue)) / 2;
    int y = CONTINUE_Y;
    drawString(&x, &y, x, string_continue, COLOUR_WHITE, COLOUR_BLACK);
    updateScreen();
    // Holds up the whole frame: no object moves until Enter or Escape is pressed.
    for (;;) {
        updateKeys();
        if (isKeyPressed(KEY_ENTER)) {
            continueAfterLastLife(tally);
            break;
        }
        if (isKeyPressed(KEY_ESCAPE)) {
            Level::gameEnded = true;
            // Waits for the release, so that the press that declined is not read again by what
            // runs after the game.
            wait_no_key_pressed(KEY_ESCAPE);
            break;
        }
        idlePass();
    }
    takeFocusLoss();  // the prompt waited for the player anyway
}

void drawHud(GameState* game) {
    drawScoreLine(game->chains.chainColours);
    Level::enemiesArray->handleExplosions();
    drawPowerGauge(game->gaugeBlink);
    // Flips once a frame, so a full blink takes two frames: 30 a second at 60 frames.
    game->gaugeBlink = !game->gaugeBlink;
    if (!Level::fightingBoss)
        for (int i = 0; i < CHAIN_NOTIFS; ++i) game->chainNotifs[i].handle();
    drawLives();
}

void drawPhaseOverlay(GameState* game) {
    switch (Level::phase) {
        case PHASE_BATTLE_REPORT:
            drawBattleReport(&game->report, game->actionBits);
            break;
        case PHASE_BOSS_WARNING:
            drawSprite(image_entries[IMAGE_BOSS_WARNING], 0, WARNING_Y);
            break;
        // stepBossFight sets this phase and it is left here later in the same frame, so the
        // explosion is set up, the bonus worked out and the boss counted just once.
        case PHASE_BOSS_BEATEN:
            initExplosionEffect(SCREEN_W / 2, SCREEN_H / 2, BOSS_EXPLOSION_PARTICLES, 0);
            Level::phase = PHASE_BOSS_EXPLOSION;
            game->report.bossBonus = bossTimeBonus();
            // A boss whose clock ran out is beaten, but did not fall to the player.
            if (Level::be->getTimeout() > 0) game->tally.bossesDestroyed += 1;
            break;
        case PHASE_BOSS_EXPLOSION:
            // Once the effect reports its end, stepPhase advances the level again from the next
            // frame.
            if (updateExplosionEffect()) Level::phase = PHASE_SCRIPT;
            break;
        default:
            break;
    }
}

void drawPauseBox() {
    fillRect(60, 100, 200, 40, COLOUR_WHITE);
    drawHLine(100, 60, 260, COLOUR_BLACK);
    drawHLine(140, 60, 260, COLOUR_BLACK);
    int x = (SCREEN_W - stringWidth(string_paused)) / 2;
    int y = 116;
    drawString(&x, &y, 0, string_paused, COLOUR_BLACK, COLOUR_WHITE);
}

// A window that loses the keyboard pauses the game at once, cooldown or not: the player is away.
bool pauseWanted(GameState* game) {
    bool blurred = takeFocusLoss();
    if (game->pauseCooldown > 0) {
        // After a pause sets the cooldown to 5, the next five frames ignore the pause key and the
        // sixth heeds it again.
        game->pauseCooldown -= 1;
        return blurred;
    }
    return blurred || (game->actionBits & ACTION_PAUSE);
}

void handlePause(GameState* game) {
    if (!pauseWanted(game)) return;
    Level::soundSystem->setPausedBgMusic(true);
    // The press that opened the pause must be let go first, or the loop below would end at once.
    wait_no_key_pressed(G_pauseKey);
    drawPauseBox();
    updateScreen();
    while (!isKeyPressed(G_pauseKey)) {
        updateKeys();
        constrainFrameRate(PAUSE_RATE);
        if (isKeyPressed(KEY_ESCAPE)) {
            // Replaces the whole action word. The frame still runs to its end, and then playGame's
            // loop sees the quit bit.
            game->actionBits = ACTION_QUIT;
            break;
        }
    }
    takeFocusLoss();  // answered by the key that ended the pause; one lost from now pauses again
    wait_no_key_pressed(G_pauseKey);
    game->pauseCooldown = PAUSE_COOLDOWN;
    Level::soundSystem->setPausedBgMusic(false);
}

void playFrame(GameState* game) {
    stage(STAGE_LEVEL);
    G_gpTimer += 1;
    Level::waveTimer += 1;
    stepPhase();
    startAlarm();
    game->actionBits = getk();
    updateObjects(game->actionBits);
    stage(STAGE_HUD);
    Level::soundSystem->update();
    offerContinue(&game->tally);
    drawHud(game);
    drawPhaseOverlay(game);
    handlePause(game);
    renderExplosionEffect();
    stage(STAGE_PRESENT);
    updateScreen();
    stage(STAGE_BACKGROUNDS);
    // Lays the layers of the next frame, so it follows updateScreen; earlier it would draw over
    // the picture about to be shown.
    Level::updateBg();
    stage(STAGE_WAIT);
    constrainFrameRate(FRAME_RATE);
    endSilentAlarm();
    stage(STAGE_CHAIN_RULE);
    // Must come before tallyFrame, which takes the G_maxChain that a chain completed in this frame
    // may have raised.
    if (!Level::fightingBoss) applyChainRule(&game->chains);
    tallyFrame(&game->tally, G_maxChain);
    stage(STAGE_DONE);
    notify(&GameObserver::frameEnded);
}

}  // namespace

void playGame() {
    GameState game;
    startGame(&game);
    while (!(game.actionBits & ACTION_QUIT) && !Level::gameEnded) playFrame(&game);
    Level::deinit();
    delete[] game.chainNotifs;
    // This event carries the score, so it cannot go through notify, which passes no argument.
    if (G_gameObserver && G_gameObserver->gameEnded) G_gameObserver->gameEnded(G_score);
    if (G_keepScores) keepGameScore(G_difficulty, G_score, game.tally);
}

// The hook hears of other channels too, so the channel is compared first. G_runBoss must still be
// set as well: a game started since the alarm has cleared it, and its phase is left alone.
void bossIntroDone(int channel) {
    if (channel != G_bossIntroChannel) return;
    if (G_runBoss) Level::phase = PHASE_BOSS_FIGHT;
    G_runBoss = false;
}
