/*
 * Runs menus against a scripted keyboard and checks their layout, their result and the settings
 * they change. A test queues key presses and releases at given milliseconds first and then calls
 * run(), which takes them in as its clock advances and returns the chosen row or MENU_CANCELLED.
 * The script therefore has to contain a key that ends the menu.
 */
#include <gtest/gtest.h>

#include "headless_fixture.h"
#include "level/level.h"
#include "platform/draw.h"
#include "shell/config.h"
#include "shell/menu.h"
#include "shell/services/settings.h"

namespace {

// The position in the list is the value stored in the setting, so the order matters: 0 is Easy and
// 2 is Hard.
const char* const difficulties[] = {"Easy\n", "Normal\n", "Hard\n"};
const char* const bools[] = {"no\n", "yes\n"};

class MenuTest : public HeadlessScreen {
protected:
    int difficulty = 0;
    bool arrows = false;

    void SetUp() override {
        // This override replaces the base SetUp, so the screen has to be set up by an explicit
        // call.
        HeadlessScreen::SetUp();
        Level::init(1);
        setDefaultBindings();
    }
    // The rows point at the fixture's own fields, so a test reads the outcome from difficulty and
    // arrows after run().
    Menu mainMenu() {
        return Menu(4, MenuItem{"nPlay\n", nullptr, nullptr, 0},
                    MenuItem{"iDifficulty:", &difficulty, difficulties, 3},
                    MenuItem{"bUse arrow keys:", &arrows, bools, 2},
                    MenuItem{"nConfigure controls\n", nullptr, nullptr, 0});
    }
    // Presses a key for 3 ms at ms; the menu polls once per pass, one pump per pass.
    void tap(uint32_t ms, uint16_t key) {
        press(ms, key, true);
        press(ms + 3, key, false);
    }
    // Reads the latest frame shown, so run() must have shown one before this is called.
    uint16_t at(int x, int y) const { return frames.back()[y * SCREEN_W + x]; }
};

// The box is centred on (160, 120): 160 wide from column 80 and 46 high from row 97, so its last
// pixel is (239, 142). Its edge is one black pixel with white inside.
TEST_F(MenuTest, MainMenuBoxAndRows) {
    Menu menu = mainMenu();
    EXPECT_EQ(menu.width, 144);
    EXPECT_EQ(menu.boxW, 160);
    EXPECT_EQ(menu.boxH, 46);
    EXPECT_EQ(menu.left(), 80);
    EXPECT_EQ(menu.top(), 97);
    for (int j = 0; j < 4; ++j) EXPECT_EQ(menu.itemRow(j), 102 + 9 * j);
    tap(10, KEY_ESCAPE);
    EXPECT_EQ(menu.run(), MENU_CANCELLED);
    EXPECT_EQ(at(80, 97), COLOUR_BLACK);
    EXPECT_EQ(at(239, 142), COLOUR_BLACK);
    EXPECT_EQ(at(81, 98), COLOUR_WHITE);
    EXPECT_EQ(at(238, 141), COLOUR_WHITE);
}

// Together with the four rows above, these fit a first row of 120 - 9 * (count / 2) with the half
// rounded down: 120, 111 and 102.
TEST_F(MenuTest, SmallMenusSitOnTheMiddleRows) {
    Menu one(1, MenuItem{"nA\n", nullptr, nullptr, 0});
    EXPECT_EQ(one.itemRow(0), 120);
    Menu two(2, MenuItem{"nA\n", nullptr, nullptr, 0}, MenuItem{"nB\n", nullptr, nullptr, 0});
    EXPECT_EQ(two.itemRow(0), 111);
    EXPECT_EQ(two.itemRow(1), 120);
}

TEST_F(MenuTest, HeldEnterCyclesASettingOnceAndPlayReturnsAtOnce) {
    Menu menu = mainMenu();
    tap(10, G_downKey);
    press(20, KEY_ENTER, true);  // held for many passes: one step only
    press(60, KEY_ENTER, false);
    tap(70, KEY_ENTER);
    tap(80, KEY_ENTER);
    tap(90, KEY_ENTER);
    tap(100, G_upKey);
    // Left pressed on purpose: Play answers to the press and does not wait for a release.
    press(110, KEY_ENTER, true);
    EXPECT_EQ(menu.run(), 0);
    EXPECT_EQ(difficulty, 1) << "Easy, then Normal, Hard, Easy, Normal";
}

TEST_F(MenuTest, CursorStopsAtBothEndsAndLatchesOnlyWhenItMoves) {
    Menu menu = mainMenu();
    tap(10, G_upKey);  // already at the top: nothing
    // Eight presses for three possible moves; the surplus ones must leave the cursor on row 3.
    for (uint32_t t = 20; t < 100; t += 10) tap(t, G_downKey);
    tap(110, KEY_ENTER);
    EXPECT_EQ(menu.run(), 3);
}

TEST_F(MenuTest, EnterIsTestedBeforeEscape) {
    Menu menu = mainMenu();
    press(10, KEY_ENTER, true);
    press(10, KEY_ESCAPE, true);
    EXPECT_EQ(menu.run(), 0);
    // Both keys are still down after the first menu, so their releases are pumped through before
    // the second one starts.
    press(15, KEY_ENTER, false);
    press(15, KEY_ESCAPE, false);
    while (headlessNow() < 16) updateKeys();
    Menu again = mainMenu();
    press(20, G_downKey, true);
    press(30, KEY_ESCAPE, true);
    EXPECT_EQ(again.run(), MENU_CANCELLED) << "Escape wins over a held direction";
}

TEST_F(MenuTest, BoolItemToggles) {
    Menu menu = mainMenu();
    tap(10, G_downKey);
    tap(20, G_downKey);
    tap(30, KEY_ENTER);
    tap(40, KEY_ESCAPE);
    EXPECT_EQ(menu.run(), MENU_CANCELLED);
    // Escape leaves the menu but does not undo the change already made.
    EXPECT_TRUE(arrows);
}

// The main menu as the title screen builds it: "Play", the settings the file's table puts in the
// menu, "Configure controls". It is the designed one, item for item.
TEST_F(MenuTest, MainMenuItemsComeFromTheSettingsTable) {
    // Room for each setting of the table plus the two fixed rows around them.
    MenuItem items[CONFIG_SIZE + 2] = {{"nPlay\n", nullptr, nullptr, 0}};
    int count = 1 + configMenuItems(items + 1);
    items[count++] = MenuItem{"nConfigure controls\n", nullptr, nullptr, 0};
    const Menu fromTable(count, items);
    const Menu designed(4, MenuItem{"nPlay\n", nullptr, nullptr, 0},
                        MenuItem{"iDifficulty:", &G_difficulty, difficulties, 3},
                        MenuItem{"bUse arrow keys:", &G_usingArrows, bools, 2},
                        MenuItem{"nConfigure controls\n", nullptr, nullptr, 0});
    // A wrong count stops the test here, since the loop below indexes both menus by the designed
    // one's rows.
    ASSERT_EQ(fromTable.count, designed.count);
    EXPECT_EQ(fromTable.values, designed.values);
    for (int j = 0; j < designed.count; ++j) {
        EXPECT_STREQ(fromTable.labels[j], designed.labels[j]) << j;
        ASSERT_EQ(fromTable.choiceLists[j].size(), designed.choiceLists[j].size()) << j;
        for (size_t c = 0; c < designed.choiceLists[j].size(); ++c)
            EXPECT_STREQ(fromTable.choiceLists[j][c], designed.choiceLists[j][c]) << j;
    }
    EXPECT_EQ(fromTable.width, designed.width);
    EXPECT_EQ(fromTable.boxW, designed.boxW);
    EXPECT_EQ(fromTable.boxH, designed.boxH);
}

}  // namespace
