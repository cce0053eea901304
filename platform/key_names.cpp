/*
 * Looks up an SDL scancode by name, giving -1 for null too.
 */
#include "platform/key_names.h"

#include <SDL.h>

int scancodeFromName(const char* name) {
    if (!name) return -1;
    SDL_Scancode code = SDL_GetScancodeFromName(name);
    return code == SDL_SCANCODE_UNKNOWN ? -1 : int(code);
}
