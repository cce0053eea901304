#include <SDL.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/backend.h"
#include "platform/controller_sdl.h"
#include "platform/headless.h"
#include "platform/progress_strip.h"
#include "platform/screen.h"
#include "platform/window_icon.h"

namespace {

// The class the desktop entry names (StartupWMClass), so desktops match the window to it
// whatever the executable is called. SDL's X11 driver reads this variable when video starts;
// one the user set is kept.
const char* const WINDOW_CLASS_VARIABLE = "SDL_VIDEO_X11_WMCLASS";
const char* const WINDOW_CLASS = "velmora";
const char* const VIDEO_DRIVER_VARIABLE = "SDL_VIDEODRIVER";
const char* const UNSEEN_DRIVERS[] = {"offscreen", "dummy"};
// Named in the taskbar and the window switcher, though the window has no border to show it.
const char* const WINDOW_TITLE = "Velmora";
constexpr SDL_Scancode FULLSCREEN_KEY = SDL_SCANCODE_F11;

SDL_Window* sdlWindow = nullptr;
SDL_Renderer* sdlRenderer = nullptr;
SDL_Texture* MAIN_SCREEN = nullptr;
// A playback's progress strip, at the frame's scale; null when the window has none.
SDL_Texture* progressTexture = nullptr;
uint16_t stripPixels[SCREEN_W * STRIP_ROWS];
// The whole factor the frame is enlarged by into MAIN_SCREEN.
int screenScale = DEFAULT_SCALE;
uint32_t iconPixels[ICON_SIZE * ICON_SIZE];

// The size of the desktop the window is on, or false.
bool desktopSize(int* width, int* height) {
    SDL_DisplayMode desktop;
    const int display = sdlWindow ? SDL_GetWindowDisplayIndex(sdlWindow) : 0;
    if (SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &desktop) != 0) return false;
    *width = desktop.w;
    *height = desktop.h;
    return true;
}

// A renderer that cannot hold a texture that large gets the largest it can; SDL then stretches.
void limitScaleToTextures() {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(sdlRenderer, &info) != 0 || !info.max_texture_width) return;
    const int largest =
        std::min(info.max_texture_width / SCREEN_W, info.max_texture_height / SCREEN_H);
    screenScale = std::max(std::min(screenScale, largest), 1);
}

// The largest whole factor the desktop holds when fullscreen, the asked scale otherwise.
void chooseScale(int width, int height) {
    screenScale = G_window.fullscreen ? fittingScale(width, height) : G_window.scale;
    limitScaleToTextures();
}

// The frame times the asked scale, and the progress strip below it at that scale too.
int windowHeight() {
    return (SCREEN_H + (G_window.progressStrip ? STRIP_ROWS : 0)) * G_window.scale;
}

// The desktop's size when fullscreen, the frame times the asked scale otherwise. Hidden until
// it has its icon, so the desktop never shows it without.
bool createWindow() {
    uint32_t flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN;
    int width = SCREEN_W * G_window.scale;
    int height = windowHeight();
    if (G_window.fullscreen && desktopSize(&width, &height)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_CreateWindowAndRenderer(width, height, flags, &sdlWindow, &sdlRenderer);
    if (!sdlWindow || !sdlRenderer) return false;
    chooseScale(width, height);
    return true;
}

void createScreen() {
    MAIN_SCREEN =
        SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                          SCREEN_W * screenScale, SCREEN_H * screenScale);
    if (!MAIN_SCREEN) printf("Couldn't create the screen texture : %s\n", SDL_GetError());
}

// Black until the playback shows its progress.
void createStrip() {
    if (!G_window.progressStrip) return;
    progressTexture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_RGB565,
                                        SDL_TEXTUREACCESS_STATIC, SCREEN_W, STRIP_ROWS);
    if (!progressTexture) return;
    std::fill_n(stripPixels, SCREEN_W * STRIP_ROWS, 0);
    SDL_UpdateTexture(progressTexture, nullptr, stripPixels, SCREEN_W * sizeof(uint16_t));
}

void setWindowIcon() {
    if (!G_window.icon) return;
    buildWindowIcon(G_window.icon, iconPixels);
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(iconPixels, ICON_SIZE, ICON_SIZE, 32,
                                           ICON_SIZE * sizeof(uint32_t), SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    SDL_SetWindowIcon(sdlWindow, icon);
    SDL_FreeSurface(icon);
}

// Without a display SDL falls back on a video driver that draws nowhere, and the game would run
// on unseen for ever; only a player who names such a driver gets it.
bool onADisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return false;  // SDL's own error says why
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv(VIDEO_DRIVER_VARIABLE);
    for (const char* unseen : UNSEEN_DRIVERS) {
        if (strcmp(driver, unseen) != 0) continue;
        if (asked && strcmp(asked, unseen) == 0) return true;
        SDL_SetError("no display to open the window on (SDL fell back on its %s video driver)",
                     unseen);
        return false;
    }
    return true;
}

// A closed terminal's SIGHUP asks to quit as SIGINT and SIGTERM do; SDL knows only those two.
volatile sig_atomic_t hangupPending = 0;
bool hangupCaught = false;

void onHangup(int) {
    hangupPending = 1;
}

// As SDL does with its own: a signal already ignored (nohup) or handled is left so.
void catchHangup() {
    struct sigaction action;
    if (sigaction(SIGHUP, nullptr, &action) != 0 || action.sa_handler != SIG_DFL) return;
    action.sa_handler = onHangup;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    hangupCaught = sigaction(SIGHUP, &action, nullptr) == 0;
}

bool sdlOpen() {
    SDL_setenv(WINDOW_CLASS_VARIABLE, WINDOW_CLASS, 0);
    // Whatever the environment says, SIGINT and SIGTERM must reach the game as quit events.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    catchHangup();
    // Audio is the mixer's to start: a machine without it still opens the window.
    SDL_Init(SDL_INIT_VIDEO);
    if (!onADisplay() || !createWindow()) return false;
    SDL_SetWindowTitle(sdlWindow, WINDOW_TITLE);
    setWindowIcon();
    SDL_ShowWindow(sdlWindow);
    createScreen();
    createStrip();
    openPads();
    return true;
}

void sdlClose() {
    closePads();
    if (progressTexture) SDL_DestroyTexture(progressTexture);
    progressTexture = nullptr;
    if (MAIN_SCREEN) SDL_DestroyTexture(MAIN_SCREEN);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    MAIN_SCREEN = nullptr;
    sdlRenderer = nullptr;
    sdlWindow = nullptr;
}

// The strip lies right below the picture, as wide: in a window at the picture's scale, which
// made the window that much taller; fullscreen in the black margin, at the largest whole scale
// that the margin holds, and not at all in none.
void copyStrip(const SDL_Rect& picture, int height) {
    if (!progressTexture) return;
    const int margin = height - (picture.y + picture.h);
    const int scale = std::min(screenScale, margin / STRIP_ROWS);
    if (scale < 1) return;
    const SDL_Rect place = {picture.x + (picture.w - SCREEN_W * scale) / 2, picture.y + picture.h,
                            SCREEN_W * scale, STRIP_ROWS * scale};
    SDL_RenderCopy(sdlRenderer, progressTexture, nullptr, &place);
}

// Fullscreen, the picture is centred on black; a window is filled by it (and the strip).
void copyToWindow() {
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdlRenderer, &width, &height);
    SDL_Rect place = {0, 0, SCREEN_W * screenScale, SCREEN_H * screenScale};
    if (!G_window.fullscreen && !progressTexture) {
        SDL_RenderCopy(sdlRenderer, MAIN_SCREEN, nullptr, nullptr);
        return;
    }
    if (G_window.fullscreen) {
        place.x = (width - place.w) / 2;
        place.y = (height - place.h) / 2;
    }
    SDL_RenderClear(sdlRenderer);
    SDL_RenderCopy(sdlRenderer, MAIN_SCREEN, nullptr, &place);
    copyStrip(place, height);
}

void sdlPresent(const uint16_t* frame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (MAIN_SCREEN && SDL_LockTexture(MAIN_SCREEN, nullptr, &pixels, &pitch) == 0) {
        scaleFrame(frame, pixels, pitch, screenScale);
        SDL_UnlockTexture(MAIN_SCREEN);
    }
    copyToWindow();
    SDL_RenderPresent(sdlRenderer);
}

uint32_t requestOf(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return REQUEST_QUIT;
    if (event.type != SDL_WINDOWEVENT) return 0;
    if (event.window.event == SDL_WINDOWEVENT_CLOSE) return REQUEST_QUIT;
    if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) return REQUEST_BLUR;
    if (event.window.event == SDL_WINDOWEVENT_EXPOSED) return REQUEST_REDRAW;
    return 0;
}

bool togglesFullscreen(const SDL_Event& event) {
    return event.type == SDL_KEYDOWN && !event.key.repeat &&
           event.key.keysym.scancode == FULLSCREEN_KEY &&
           !(G_window.keyTaken && G_window.keyTaken(FULLSCREEN_KEY));
}

// Where no window manager acts on the request the window itself takes the desktop's size, as
// it does when opened fullscreen.
void placeWindow(int width, int height, bool fullscreen) {
    const int place = fullscreen ? 0 : SDL_WINDOWPOS_CENTERED;
    SDL_SetWindowSize(sdlWindow, width, height);
    SDL_SetWindowPosition(sdlWindow, place, place);
}

// Fullscreen on the desktop, as --fullscreen opens it, or back to the window of the scale. The
// new texture is empty: the pump asks the game for its frame again, as an uncovered window does,
// so that the screens that wait for a key show theirs at once and a game its next.
void toggleFullscreen() {
    const bool fullscreen = !G_window.fullscreen;
    int width = SCREEN_W * G_window.scale;
    int height = windowHeight();
    if (fullscreen && desktopSize(&width, &height)) placeWindow(width, height, true);
    if (SDL_SetWindowFullscreen(sdlWindow, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        printf("Couldn't %s fullscreen : %s\n", fullscreen ? "go" : "leave", SDL_GetError());
        if (fullscreen) placeWindow(SCREEN_W * G_window.scale, windowHeight(), false);
        return;
    }
    G_window.fullscreen = fullscreen;
    if (!fullscreen) placeWindow(width, height, false);
    chooseScale(width, height);
    if (MAIN_SCREEN) SDL_DestroyTexture(MAIN_SCREEN);
    createScreen();
    if (G_window.fullscreenToggled) G_window.fullscreenToggled();
}

// Without an audio device the silent mixer ends its sounds on the headless clock, which is kept
// on the window's.
uint32_t now() {
    const uint32_t ms = SDL_GetTicks();
    headlessClockTo(ms);
    return ms;
}

// Every event is taken off the queue, so that it never fills and drops a late quit; the
// keyboard state is kept by SDL itself as it pumps.
uint32_t sdlPump() {
    now();
    SDL_PumpEvents();
    uint32_t requests = 0;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        requests |= requestOf(event);
        if (!togglesFullscreen(event)) continue;
        toggleFullscreen();
        requests |= REQUEST_REDRAW;
    }
    if (hangupPending) {
        hangupPending = 0;
        requests |= REQUEST_QUIT;
    }
    return requests;
}
// The keys held, and those the controllers' held controls stand for.
const uint8_t* sdlKeyboard() {
    PadState pads[MAX_PADS];
    const int count = readPads(pads);
    return keyboardWithPads(SDL_GetKeyboardState(nullptr), pads, count);
}
uint32_t sdlTicks() {
    return now();
}
void sdlDelay(uint32_t ms) {
    SDL_Delay(ms);
    now();
}
const char* sdlError() {
    return SDL_GetError();
}
void sdlAlert(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}
// SDL gives its signals back to the system here; SIGHUP goes back with them.
void sdlQuit() {
    SDL_Quit();
    if (hangupCaught) signal(SIGHUP, SIG_DFL);
    hangupCaught = false;
}

// Seen with the next frame presented.
void sdlProgress(const PlaybackProgress& progress) {
    if (!progressTexture) return;
    drawProgressStrip(progress, stripPixels);
    SDL_UpdateTexture(progressTexture, nullptr, stripPixels, SCREEN_W * sizeof(uint16_t));
}

}  // namespace

const PlatformBackend G_sdlBackend = {sdlOpen,     sdlClose, sdlPresent, sdlPump,
                                      sdlKeyboard, sdlTicks, sdlDelay,   sdlError,
                                      sdlAlert,    sdlQuit,  sdlProgress};
