/*
 * Drives a virtual SDL controller and checks that the game sees it in two ways: as one more pad
 * counted by readPads(), and as pressed keys in the backend's keyboard array. The fixture opens
 * the pads before a test and closes them after it. A test attaches the device with plugIn(), opens
 * its own joystick handle to set buttons and axes, and reads the outcome through keys(), which
 * pumps SDL's events first. The handle is closed before the device is detached.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/controller_sdl.h"
#include "platform/screen.h"
#include "shell/config.h"
#include "shell/services/settings.h"

// SDL's controllers as the game opens and reads them, with a virtual controller that SDL itself
// plugs in and out, so no device and no display are needed.
namespace {

class SdlControllerTest : public ::testing::Test {
protected:
    int before = 0;  // controllers the machine itself has
    PadState pads[MAX_PADS];

    // The pads already present are counted before a virtual one is attached, so tests can expect
    // before + 1 and still pass on a machine with real controllers.
    void SetUp() override {
        setDefaultBindings();
        openPads();
        before = readPads(pads);
    }
    void TearDown() override {
        closePads();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    // A controller with every button and axis of SDL's game controller.
    static int plugIn() {
        SDL_VirtualJoystickDesc desc = {};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        // Shifting 1 by the count and subtracting 1 sets one bit for each button or axis: with six
        // axes, (1 << 6) - 1 = 63, the low six bits.
        desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
        desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
        desc.name = "Virtual pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }
    // A virtual button or axis change reaches SDL's controller state when events are pumped, so
    // reading the array without pumping could return the previous state.
    const uint8_t* keys() {
        SDL_PumpEvents();
        return G_sdlBackend.keyboard();
    }
};

TEST_F(SdlControllerTest, PluggedInWhileRunningWorksAtOnceAndGoesWhenUnplugged) {
    // The second round shows that unplugging leaves nothing behind that would keep a new
    // controller from working.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const int device = plugIn();
        ASSERT_GE(device, 0) << SDL_GetError();
        SDL_Joystick* joystick = SDL_JoystickOpen(device);
        ASSERT_NE(joystick, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 1);
        EXPECT_TRUE(keys()[G_fireKey]);
        EXPECT_EQ(readPads(pads), before + 1);
        SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, 0);
        EXPECT_FALSE(keys()[G_fireKey]);
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(device);
        // The removal has to be processed before readPads() can return to the starting count.
        SDL_PumpEvents();
        EXPECT_EQ(readPads(pads), before);
    }
}

TEST_F(SdlControllerTest, ButtonsAndStickStandForTheirKeys) {
    struct Case {
        const char* what;
        SDL_GameControllerButton button;  // SDL_CONTROLLER_BUTTON_INVALID: the stick instead
        SDL_GameControllerAxis axis;
        int16_t tilt;
        uint8_t key;
    };
    // The rows copy the key bindings as they stand here, after SetUp() has set the defaults. Start
    // and Back stand for fixed keys instead of bound ones. The stick rows use the ends of the
    // 16-bit range, with negative values for left and up.
    const Case cases[] = {
        {"A", SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_AXIS_INVALID, 0, G_fireKey},
        {"B", SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_AXIS_INVALID, 0, G_polarityKey},
        {"X", SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_AXIS_INVALID, 0, G_fragmentKey},
        {"Y", SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_AXIS_INVALID, 0, G_pauseKey},
        {"Start", SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_AXIS_INVALID, 0, KEY_ENTER},
        {"Back", SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_AXIS_INVALID, 0, KEY_ESCAPE},
        {"d-pad up", SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_AXIS_INVALID, 0, G_upKey},
        {"d-pad down", SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_AXIS_INVALID, 0, G_downKey},
        {"d-pad left", SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_AXIS_INVALID, 0, G_leftKey},
        {"d-pad right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_AXIS_INVALID, 0,
         G_rightKey},
        {"stick left", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, -32768, G_leftKey},
        {"stick up", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, -32768, G_upKey},
        {"stick right", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTX, 32767,
         G_rightKey},
        {"stick down", SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_AXIS_LEFTY, 32767, G_downKey},
    };
    const int device = plugIn();
    ASSERT_GE(device, 0) << SDL_GetError();
    SDL_Joystick* joystick = SDL_JoystickOpen(device);
    ASSERT_NE(joystick, nullptr) << SDL_GetError();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool button = c.button != SDL_CONTROLLER_BUTTON_INVALID;
        if (button) SDL_JoystickSetVirtualButton(joystick, c.button, 1);
        if (!button) SDL_JoystickSetVirtualAxis(joystick, c.axis, c.tilt);
        EXPECT_TRUE(keys()[c.key]);
        // Letting go again checks that the key does not stay down, and it leaves the pad at rest
        // so that the next row sees its own input alone.
        if (button) SDL_JoystickSetVirtualButton(joystick, c.button, 0);
        if (!button) SDL_JoystickSetVirtualAxis(joystick, c.axis, 0);
        EXPECT_FALSE(keys()[c.key]);
    }
    SDL_JoystickClose(joystick);
    SDL_JoystickDetachVirtual(device);
}

}  // namespace
