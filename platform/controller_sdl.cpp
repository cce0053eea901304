/*
 * Keeps up to MAX_PADS SDL controllers open in fixed slots and turns their buttons and left stick
 * into PadState. The event watch only raises a flag; opening and closing happen in readPads, on
 * its caller's thread. openPads raises the flag too, so the first read opens whatever is already
 * plugged in.
 */
#include "platform/controller_sdl.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

namespace {

SDL_GameController* pads[MAX_PADS] = {};
// Set by the event watch, which SDL may call from another thread; the game thread looks at
// the controllers again when it is set.
std::atomic<bool> padsChanged{false};

struct ButtonControl {
    SDL_GameControllerButton button;
    PadControl control;
};
const ButtonControl BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PAD_UP},
    {SDL_CONTROLLER_BUTTON_A, PAD_A},
    {SDL_CONTROLLER_BUTTON_B, PAD_B},
    {SDL_CONTROLLER_BUTTON_X, PAD_X},
    {SDL_CONTROLLER_BUTTON_Y, PAD_Y},
    {SDL_CONTROLLER_BUTTON_START, PAD_START},
    {SDL_CONTROLLER_BUTTON_BACK, PAD_BACK},
};

int watchPads(void*, SDL_Event* event) {
    if (event->type == SDL_CONTROLLERDEVICEADDED || event->type == SDL_CONTROLLERDEVICEREMOVED)
        padsChanged = true;
    // SDL ignores what a watch returns, so the event still reaches the queue.
    return 0;
}

// Instance ids are compared because device indices shift as controllers come and go.
bool isOpen(SDL_JoystickID id) {
    for (SDL_GameController* pad : pads)
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return true;
    return false;
}

void closeDetached() {
    for (SDL_GameController*& pad : pads) {
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            SDL_GameControllerClose(pad);
            pad = nullptr;
        }
    }
}

// With every slot taken the device stays unopened; a failed open leaves its slot null and
// therefore free.
void openFreeSlot(int device) {
    for (SDL_GameController*& pad : pads) {
        if (pad) continue;
        pad = SDL_GameControllerOpen(device);
        return;
    }
}

void openAttached() {
    for (int device = 0; device < SDL_NumJoysticks(); ++device)
        if (SDL_IsGameController(device) && !isOpen(SDL_JoystickGetDeviceInstanceID(device)))
            openFreeSlot(device);
}

PadState stateOf(SDL_GameController* pad) {
    PadState state;
    for (const ButtonControl& b : BUTTONS)
        if (SDL_GameControllerGetButton(pad, b.button)) state.held |= uint16_t(1u << b.control);
    state.stickX = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    state.stickY = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    return state;
}

}  // namespace

void openPads() {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        printf("Couldn't initialise game controllers : %s\n", SDL_GetError());
        return;
    }
    SDL_AddEventWatch(watchPads, nullptr);
    padsChanged = true;
}

void closePads() {
    // The watch goes first, so that later events cannot raise the flag again.
    SDL_DelEventWatch(watchPads, nullptr);
    for (SDL_GameController*& pad : pads) {
        if (pad) SDL_GameControllerClose(pad);
        pad = nullptr;
    }
    padsChanged = false;
}

int readPads(PadState* states) {
    // Testing and clearing in one step keeps a change that arrives during the scan for the next
    // call. Closing comes before opening to free slots for new controllers.
    if (padsChanged.exchange(false)) {
        closeDetached();
        openAttached();
    }
    int count = 0;
    // Empty slots are skipped, so a state's index is not its slot number.
    for (SDL_GameController* pad : pads)
        if (pad) states[count++] = stateOf(pad);
    return count;
}
