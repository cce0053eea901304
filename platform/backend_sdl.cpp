#include <SDL.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/screen.h"

namespace {

SDL_Window* sdlWindow = nullptr;
SDL_Renderer* sdlRenderer = nullptr;
SDL_Texture* MAIN_SCREEN = nullptr;

bool sdlOpen() {
    // Whatever the environment says, SIGINT and SIGTERM must reach the game as quit events.
    SDL_SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "0", SDL_HINT_OVERRIDE);
    SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO);
    SDL_CreateWindowAndRenderer(WINDOW_W, WINDOW_H, SDL_WINDOW_BORDERLESS, &sdlWindow,
                                &sdlRenderer);
    if (!sdlWindow || !sdlRenderer) return false;
    MAIN_SCREEN = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_RGB565,
                                    SDL_TEXTUREACCESS_STREAMING, WINDOW_W, WINDOW_H);
    if (!MAIN_SCREEN) printf("Couldn't create the screen texture : %s\n", SDL_GetError());
    return true;
}

void sdlClose() {
    if (MAIN_SCREEN) SDL_DestroyTexture(MAIN_SCREEN);
    if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
    if (sdlWindow) SDL_DestroyWindow(sdlWindow);
    MAIN_SCREEN = nullptr;
    sdlRenderer = nullptr;
    sdlWindow = nullptr;
}

void sdlPresent(const uint16_t* frame) {
    void* pixels = nullptr;
    int pitch = 0;
    if (MAIN_SCREEN && SDL_LockTexture(MAIN_SCREEN, nullptr, &pixels, &pitch) == 0) {
        scaleFrame2x(frame, pixels, pitch);
        SDL_UnlockTexture(MAIN_SCREEN);
    }
    SDL_RenderCopy(sdlRenderer, MAIN_SCREEN, nullptr, nullptr);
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

// Every event is taken off the queue, so that it never fills and drops a late quit; the
// keyboard state is kept by SDL itself as it pumps.
uint32_t sdlPump() {
    SDL_PumpEvents();
    uint32_t requests = 0;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
        requests |= requestOf(event);
    return requests;
}
const uint8_t* sdlKeyboard() {
    return SDL_GetKeyboardState(nullptr);
}
uint32_t sdlTicks() {
    return SDL_GetTicks();
}
void sdlDelay(uint32_t ms) {
    SDL_Delay(ms);
}
const char* sdlError() {
    return SDL_GetError();
}
void sdlAlert(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
}
void sdlQuit() {
    SDL_Quit();
}

}  // namespace

const PlatformBackend G_sdlBackend = {sdlOpen,  sdlClose, sdlPresent, sdlPump,  sdlKeyboard,
                                      sdlTicks, sdlDelay, sdlError,   sdlAlert, sdlQuit};
