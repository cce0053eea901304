#include <SDL.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/screen.h"

namespace {

SDL_Window* sdlWindow = nullptr;
SDL_Renderer* sdlRenderer = nullptr;
SDL_Texture* MAIN_SCREEN = nullptr;

bool sdlOpen() {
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

void sdlPump() {
    SDL_PumpEvents();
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
