/*
 * Feeds scripted controller states to the headless backend and reads the result where the game
 * does: in G_keys, in getk's action word and in a running menu. The fixture keeps one growing list
 * of timed events; hold adds a state just ahead of the clock and pumps once, while the menu tests
 * write all their taps first and then let the menu pump through them. Key bindings are global, so
 * they are set to the defaults before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "headless_fixture.h"
#include "level/level.h"
#include "platform/controller.h"
#include "shell/config.h"
#include "shell/menu.h"
#include "shell/services/input.h"
#include "shell/services/settings.h"

// A game controller holds the keys its controls stand for under the current bindings, so the
// action word and the menus read it as keyboard.
namespace {

// The negative end of int16_t reaches one further, which is why a full tilt left or up is written
// -FULL - 1, that is -32768.
constexpr int16_t FULL = 32767;
// 32767 divided by the square root of 2 is about 23170, the share each axis gets.
constexpr int16_t DIAGONAL = 23170;  // a full tilt at 45 degrees

// Each control's number is a bit position, so controls numbered 0 and 3 would give 0x0009.
uint16_t held(std::initializer_list<PadControl> controls) {
    uint16_t bits = 0;
    for (PadControl c : controls) bits |= uint16_t(1u << c);
    return bits;
}

class ControllerTest : public HeadlessScreen {
protected:
    // Events are appended in order of time and stay here for the whole test, since the backend is
    // handed a pointer to them.
    std::vector<PadEvent> padScript;

    void SetUp() override {
        HeadlessScreen::SetUp();
        G_usingArrows = false;
        setDefaultBindings();
    }
    void TearDown() override {
        setDefaultBindings();
        HeadlessScreen::TearDown();
    }
    void padAt(uint32_t ms, PadState pad) {
        // push_back may move the storage, so the pointer and the length are handed over again
        // after every event.
        padScript.push_back({ms, pad});
        headlessSetPadScript(padScript.data(), static_cast<int>(padScript.size()));
    }
    // The pad in this state from the next pump on, then the keyboard as the game reads it.
    void hold(PadState pad) {
        // One millisecond ahead of now, so the single pump in updateKeys reaches the event.
        padAt(headlessNow() + 1, pad);
        updateKeys();
    }
    // Counting over the whole table catches an extra key that a look at the expected one would
    // miss.
    int heldKeys() const {
        int count = 0;
        for (int k = 0; k < KEY_COUNT; ++k) count += G_keys[k] ? 1 : 0;
        return count;
    }
};

struct Case {
    const char* what;
    PadState pad;
    int key;   // the one key held, -1 for none
    int word;  // getk's action word
};

// Positive y is down. STICK_THRESHOLD itself counts as tilted and one less does not, in either
// direction. Start holds a key but sets no action, so its word is 0.
const Case CASES[] = {
    {"d-pad down", {held({PAD_DOWN}), 0, 0}, 22, ACTION_DOWN},
    {"d-pad left", {held({PAD_LEFT}), 0, 0}, 4, ACTION_LEFT},
    {"d-pad right", {held({PAD_RIGHT}), 0, 0}, 7, ACTION_RIGHT},
    {"d-pad up", {held({PAD_UP}), 0, 0}, 26, ACTION_UP},
    {"A", {held({PAD_A}), 0, 0}, 12, ACTION_FIRE},
    {"B", {held({PAD_B}), 0, 0}, 18, ACTION_SWITCH},
    {"X", {held({PAD_X}), 0, 0}, 19, ACTION_RELEASE},
    {"Y", {held({PAD_Y}), 0, 0}, 16, ACTION_PAUSE},
    {"Start", {held({PAD_START}), 0, 0}, KEY_ENTER, 0},
    {"Back", {held({PAD_BACK}), 0, 0}, KEY_ESCAPE, ACTION_QUIT},
    {"stick left", {0, -FULL - 1, 0}, 4, ACTION_LEFT},
    {"stick right", {0, FULL, 0}, 7, ACTION_RIGHT},
    {"stick up", {0, 0, -FULL - 1}, 26, ACTION_UP},
    {"stick down", {0, 0, FULL}, 22, ACTION_DOWN},
    {"stick right at half a tilt", {0, STICK_THRESHOLD, 0}, 7, ACTION_RIGHT},
    {"stick just short of half a tilt", {0, STICK_THRESHOLD - 1, 0}, -1, 0},
    {"stick up just short of half a tilt", {0, 0, -STICK_THRESHOLD + 1}, -1, 0},
    {"a drifting stick", {0, 3000, -3000}, -1, 0},
    {"at rest", {0, 0, 0}, -1, 0},
};

TEST_F(ControllerTest, EachControlHoldsItsKeyAndSetsItsAction) {
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        // Each state replaces the one before it, so a count of one also shows that the previous
        // case's key was let go.
        hold(c.pad);
        EXPECT_EQ(heldKeys(), c.key < 0 ? 0 : 1);
        if (c.key >= 0) {
            EXPECT_TRUE(G_keys[c.key]);
        }
        EXPECT_EQ(getk(), c.word);
    }
}

TEST_F(ControllerTest, ControlsTogetherAndTheStickOnADiagonal) {
    hold({held({PAD_A, PAD_B, PAD_DOWN}), 0, 0});
    EXPECT_EQ(getk(), ACTION_FIRE | ACTION_SWITCH | ACTION_DOWN);
    // Each axis is held against the threshold by itself, so a diagonal gives two actions.
    hold({0, -DIAGONAL, -DIAGONAL});
    EXPECT_EQ(getk(), ACTION_LEFT | ACTION_UP);
    hold({held({PAD_RIGHT}), -FULL, 0});
    EXPECT_EQ(getk(), ACTION_LEFT | ACTION_RIGHT) << "both, as with two keys held";
}

TEST_F(ControllerTest, KeyboardWorksBesideIt) {
    press(1, 26, true);  // W held on the keyboard the whole time
    hold({held({PAD_A}), 0, 0});
    EXPECT_EQ(getk(), ACTION_UP | ACTION_FIRE);
    hold({held({PAD_UP}), 0, 0});
    hold({});
    EXPECT_EQ(getk(), ACTION_UP) << "letting go of the d-pad leaves the key held on the keyboard";
}

TEST_F(ControllerTest, FollowsTheBindingsAsTheyChange) {
    // The pad does not change after this: only the bindings do, and the next updateKeys maps the
    // same held controls anew.
    hold({held({PAD_A, PAD_DOWN}), 0, 0});
    EXPECT_TRUE(G_keys[12]);
    G_fireKey = 44;  // Space
    G_usingArrows = true;
    setDirectionKeys();
    updateKeys();
    EXPECT_TRUE(G_keys[44]);
    EXPECT_TRUE(G_keys[81]) << "the down arrow";
    EXPECT_FALSE(G_keys[12]);
    EXPECT_FALSE(G_keys[22]);
    EXPECT_EQ(getk(), ACTION_FIRE | ACTION_DOWN);
}

TEST_F(ControllerTest, ControlBoundToNoKeyHoldsNothing) {
    // Key 0 stands for no key, so the held Y must not mark entry 0 either.
    G_pauseKey = 0;
    hold({held({PAD_Y}), 0, 0});
    EXPECT_EQ(get_key_pressed(nullptr), 0);
}

TEST_F(ControllerTest, EveryPadAddsItsKeys) {
    const uint8_t keyboard[KEY_COUNT] = {};
    const PadState pads[] = {{held({PAD_A}), 0, 0}, {0, FULL, 0}};
    const uint8_t* keys = keyboardWithPads(keyboard, pads, 2);
    EXPECT_TRUE(keys[G_fireKey]);
    EXPECT_TRUE(keys[G_rightKey]);
    // Compares pointers, not contents: without pads the argument itself comes back.
    EXPECT_EQ(keyboardWithPads(keyboard, pads, 0), keyboard) << "no pad: the keyboard itself";
}

// Menu::run returns only once something is chosen or cancelled, so every tap has to be in the
// script before it is called.
class ControllerMenuTest : public ControllerTest {
protected:
    int difficulty = 0;
    bool arrows = false;
    const char* const difficulties[3] = {"Easy\n", "Normal\n", "Hard\n"};
    const char* const bools[2] = {"no\n", "yes\n"};

    void SetUp() override {
        ControllerTest::SetUp();
        Level::init(1);
    }
    Menu mainMenu() {
        // The items point at the fixture's members, so a toggle in the menu shows up in arrows;
        // the last number is the length of the list of choices.
        return Menu(4, MenuItem{"nPlay\n", nullptr, nullptr, 0},
                    MenuItem{"iDifficulty:", &difficulty, difficulties, 3},
                    MenuItem{"bUse arrow keys:", &arrows, bools, 2},
                    MenuItem{"nConfigure controls\n", nullptr, nullptr, 0});
    }
    // Pressed for 3 ms at ms; the menu polls once per pass, one pump per pass.
    void tap(uint32_t ms, PadState pad) {
        padAt(ms, pad);
        padAt(ms + 3, {});
    }
};

TEST_F(ControllerMenuTest, DpadAndStickMoveStartChooses) {
    Menu menu = mainMenu();
    // The selection goes from 0 to 1, 2 and 3, then back to 2, where Start toggles; down again to
    // 3, where Start ends the menu.
    tap(10, {held({PAD_DOWN}), 0, 0});
    tap(20, {0, 0, FULL});
    tap(30, {held({PAD_DOWN}), 0, 0});
    tap(40, {0, 0, -FULL});
    tap(50, {held({PAD_START}), 0, 0});  // on "Use arrow keys": toggles it
    tap(60, {0, 0, FULL});
    tap(70, {held({PAD_START}), 0, 0});
    EXPECT_EQ(menu.run(), 3);
    EXPECT_TRUE(arrows);
}

TEST_F(ControllerMenuTest, StartOnPlayAndBackLeaves) {
    Menu play = mainMenu();
    tap(10, {held({PAD_START}), 0, 0});
    EXPECT_EQ(play.run(), 0);
    while (headlessNow() < 20) updateKeys();
    // The loop above runs the clock past 13, when Start is let go, so this menu does not open with
    // it still held.
    Menu leave = mainMenu();
    tap(30, {held({PAD_BACK}), 0, 0});
    EXPECT_EQ(leave.run(), MENU_CANCELLED);
}

}  // namespace
