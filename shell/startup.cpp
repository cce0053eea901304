#include "shell/startup.h"

#include <cstdio>

#include "effects/explosion_engine.h"
#include "effects/particles.h"
#include "level/drawing_candidates.h"
#include "level/level.h"
#include "platform/draw.h"
#include "platform/screen.h"
#include "shell/config.h"
#include "shell/game_loop.h"
#include "shell/menu.h"
#include "shell/replay_session.h"
#include "shell/services/assets.h"
#include "shell/services/input.h"
#include "shell/services/sound.h"

namespace {

constexpr int PROMPT_X = 8;
constexpr int PROMPT_Y = 160;
constexpr int BLINK_PERIOD = 1024;
constexpr int BLINK_SHOWN = 511;
constexpr unsigned BOSS_CLOCK = 1;
constexpr uint32_t GAME_START_PAUSE_MS = 1000;

const char* const string_title = "Press Enter to start or Escape to quit";
const char* const string_play = "nPlay\n";
const char* const string_configure = "nConfigure controls\n";
const char* const string_bindHeader = "Press the key you want to bind to this\naction.\n\n";

constexpr int CHOICE_PLAY = 0;
// "Play", the settings, "Configure controls".
constexpr int MAIN_MENU_MOST = CONFIG_SIZE + 2;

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

// "Play", then the settings the menu edits in file order, then "Configure controls", whose index
// goes to configure.
int runMainMenu(int* configure) {
    MenuItem items[MAIN_MENU_MOST];
    int count = 0;
    items[count++] = MenuItem{string_play, nullptr, nullptr, 0};
    count += configMenuItems(items + count);
    *configure = count;
    items[count++] = MenuItem{string_configure, nullptr, nullptr, 0};
    Menu menu(count, items);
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
    uint8_t chosen[CONFIG_SIZE] = {};
    for (int at = 0; at < CONFIG_SIZE; ++at) {
        const char* prompt = configSettings[at].prompt;
        if (!prompt) continue;
        drawString(&x, &y, 0, prompt, COLOUR_WHITE, COLOUR_BLACK);
        updateScreen();
        if (!readKeyToBind(&chosen[at])) return;
    }
    for (int at = 0; at < CONFIG_SIZE; ++at)
        if (configSettings[at].prompt) storeConfigByte(configSettings[at], chosen[at]);
    saveSessionSettings();
}

// What a read of the file would derive from the menu's choices (the arrow option's direction
// keys) follows them here, whether or not the file was saved; what only a game goes by, after the
// black second.
void startGame() {
    gameBegins();
    saveSessionSettings();
    deriveConfigSettings(DERIVE_ON_READ);
    playSound(SOUND_MENU_START);
    clearBufferB();
    takeFocusLoss();  // lost in the menus: no reason to pause this game, unlike one lost from now
    presentFor(GAME_START_PAUSE_MS);
    deriveConfigSettings(DERIVE_AT_PLAY);
    playGame();
    gameEnds();
}

void drawPrompt(int blinkCounter) {
    // Counts 0 to 511 of each 1024 show the prompt and 512 to 1023 hide it: 600 is hidden, while
    // 1500 leaves 476 and is shown.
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
            int configure = 0;
            int choice = runMainMenu(&configure);
            if (choice == MENU_CANCELLED) quit = true;
            if (choice == configure) bindKeys();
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

// A replay of one game plays that game alone, as it was played after the menus.
int SDL_main(int, char**) {
    startUp();
    startUpEnded();
    if (replayStartsAGame())
        startGame();
    else
        runTitleLoop();
    shutDown();
    sessionEnds();
    return 0;
}
