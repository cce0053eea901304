#include "shell/startup.h"

#include <cstdio>

#include "effects/explosion_engine.h"
#include "effects/particles.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "shell/game_loop.h"
#include "shell/menu.h"
#include "shell/replay_session.h"
#include "shell/services/assets.h"
#include "shell/services/input.h"
#include "shell/services/settings.h"
#include "shell/services/sound.h"

namespace {

constexpr int PROMPT_X = 8;
constexpr int PROMPT_Y = 160;
constexpr int BLINK_PERIOD = 1024;
constexpr int BLINK_SHOWN = 511;
constexpr unsigned BOSS_CLOCK = 1;
constexpr uint32_t GAME_START_PAUSE_MS = 1000;
constexpr int BOUND_ACTIONS = 4;

const char* const string_title = "Press Enter to start or Escape to quit";
const char* const string_options[] = {"nPlay\n",
                                      "iDifficulty:", "bUse arrow keys:", "nConfigure controls\n"};
const char* const string_difficulties[] = {"Easy\n", "Normal\n", "Hard\n"};
const char* const string_bools[] = {"no\n", "yes\n"};
const char* const string_keys[] = {"Fire\n", "Switch polarity\n", "Release power\n",
                                   "Pause the game\n"};
const char* const string_bindHeader = "Press the key you want to bind to this\naction.\n\n";

enum MainMenuChoice { CHOICE_PLAY = 0, CHOICE_CONFIGURE = 3 };

void startUp() {
    loadSessionSettings();
    Level::init(1);
    G_particles = new Particles();
    DC = new DrawingCandidates();
    printf("Bleh 5");
    setAllVolumesToZero();
    printf("Building game LUTs ...\n");
    buildGameLUTs();
    printf("Done\n");
    initBuffering();
    clearBufferW();
    initExplosionEngine();
    timer_load(BOSS_CLOCK, 0);
    Level::init(1);
}

int runMainMenu() {
    Menu menu(4, MenuItem{string_options[0], nullptr, nullptr, 0},
              MenuItem{string_options[1], &G_difficulty, string_difficulties, 3},
              MenuItem{string_options[2], &G_usingArrows, string_bools, 2},
              MenuItem{string_options[3], nullptr, nullptr, 0});
    return menu.run();
}

// Reads the next key and waits for its release. A quit request, even with that key still held,
// abandons the binding with nothing kept or saved: its Escape is no key to bind.
bool readKeyToBind(uint8_t* key) {
    for (;;) {
        updateKeys();
        if (quitRequested()) return false;
        if (get_key_pressed(key)) break;
        idlePass();
    }
    wait_no_key_pressed(*key);
    return !quitRequested();
}

void bindKeys() {
    wait_no_key_pressed(KEY_ENTER);
    clearBufferB();
    int x = 0;
    int y = 0;
    drawString(&x, &y, 0, string_bindHeader, COLOUR_WHITE, COLOUR_BLACK);
    uint8_t chosen[BOUND_ACTIONS];
    for (int action = 0; action < BOUND_ACTIONS; ++action) {
        drawString(&x, &y, 0, string_keys[action], COLOUR_WHITE, COLOUR_BLACK);
        updateScreen();
        if (!readKeyToBind(&chosen[action])) return;
    }
    uint8_t* actionKeys[] = {&G_fireKey, &G_polarityKey, &G_fragmentKey, &G_pauseKey};
    for (int action = 0; action < BOUND_ACTIONS; ++action) *actionKeys[action] = chosen[action];
    saveSessionSettings();
}

// The menu's arrow option becomes the direction keys here, whether or not the file was saved.
void startGame() {
    saveSessionSettings();
    setDirectionKeys();
    playSound(SOUND_MENU_START);
    clearBufferB();
    takeFocusLoss();  // lost in the menus: no reason to pause this game, unlike one lost from now
    presentFor(GAME_START_PAUSE_MS);
    G_fireback = G_difficulty > DIFFICULTY_EASY;
    G_hardMode = G_difficulty == DIFFICULTY_HARD;
    playGame();
}

void drawPrompt(int blinkCounter) {
    if (blinkCounter % BLINK_PERIOD > BLINK_SHOWN) return;
    int x = PROMPT_X;
    int y = PROMPT_Y;
    drawString(&x, &y, PROMPT_X, string_title, COLOUR_BLACK, COLOUR_WHITE);
}

void runTitleLoop() {
    bool quit = false;
    bool menuMode = false;
    int blinkCounter = 0;
    while (!quit) {
        drawSprite(image_entries[IMAGE_TITLE_SCREEN], 0, 0);
        if (!menuMode) {
            drawPrompt(blinkCounter);
            blinkCounter += 1;
            if (isKeyPressed(KEY_ENTER)) {
                wait_no_key_pressed(KEY_ENTER);
                menuMode = true;
            }
        } else {
            int choice = runMainMenu();
            if (choice == MENU_CANCELLED) quit = true;
            if (choice == CHOICE_CONFIGURE) bindKeys();
            if (choice == CHOICE_PLAY) {
                startGame();
                menuMode = false;
            }
        }
        updateScreenIfChanged();
        if (isKeyPressed(KEY_ESCAPE)) quit = true;
        idlePass();
    }
}

// The objects of the whole run, then the window last.
void shutDown() {
    release(G_particles);
    release(DC);
    deinitExplosionEngine();
    deinitBuffering();
}

}  // namespace

int SDL_main(int, char**) {
    startUp();
    runTitleLoop();
    shutDown();
    return 0;
}
