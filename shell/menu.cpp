/*
 * Shows a modal menu in a centred box and changes the caller's settings in place. The constructors
 * pass their items to add, which keeps parallel lists under one index and resizes the box; run
 * then loops over drawing, reading keys and acting until a plain entry is chosen or Escape is
 * pressed. Settings are written through the items' pointers at once, so Escape does not undo them,
 * and those pointers and the label texts must outlive the menu.
 */
#include "shell/menu.h"

#include <cstdarg>

#include "platform/draw.h"
#include "platform/fixed.h"
#include "platform/screen.h"
#include "shell/services/assets.h"
#include "shell/services/input.h"
#include "shell/services/settings.h"

namespace {

constexpr int ROW_PITCH = 18;
constexpr int CURSOR_GAP = 7;
constexpr int BOX_PADDING = 16;
constexpr int ITEM_HEIGHT = 9;
constexpr int BOX_MARGIN = 10;

char kind(const char* label) {
    return label[0];
}
const char* text(const char* label) {
    return label + 1;
}

// A held key acts once per press; a press that cannot move the cursor does not latch.
bool pressedOnce(uint8_t key, bool* held, bool canAct) {
    if (!isKeyPressed(key)) {
        *held = false;
        return false;
    }
    if (*held || !canAct) return false;
    *held = true;
    return true;
}

}  // namespace

// n must match the number of records passed, as va_arg cannot detect the end. MenuItem has to stay
// a plain struct to travel through the variable arguments portably.
Menu::Menu(int n, ...) {
    va_list items;
    va_start(items, n);
    for (int k = 0; k < n; ++k) add(va_arg(items, MenuItem));
    va_end(items);
}

Menu::Menu(int n, const MenuItem* items) {
    for (int k = 0; k < n; ++k) add(items[k]);
}

void Menu::add(const MenuItem& item) {
    labels.push_back(item.label);
    values.push_back(item.value);
    std::vector<const char*> choices;
    if (item.choices) choices.assign(item.choices, item.choices + item.choiceCount);
    // Measured over all choices, so the box need not change size while a setting is cycled.
    for (const char* choice : choices)
        width = max(width, stringWidth(text(item.label)) + stringWidth(choice));
    choiceLists.push_back(choices);
    count += 1;
    boxH = ITEM_HEIGHT * count + BOX_MARGIN;
    boxW = width + BOX_PADDING;
}

int Menu::left() const {
    return (SCREEN_W - boxW) / 2;
}
int Menu::top() const {
    return (SCREEN_H - boxH) / 2;
}
// The halving applies to ROW_PITCH too, so rows are 9 pixels apart, the same as ITEM_HEIGHT. On a
// screen 240 high, three items land at y 111, 120 and 129.
int Menu::itemRow(int index) const {
    return (SCREEN_H - (count / 2 - index) * ROW_PITCH) / 2;
}

// True ends the menu. An 'i' entry needs an int and at least one choice, since the size is the
// divisor: with three choices, 2 wraps to 0. A 'b' entry needs a bool and two choices, the one for
// false first.
bool Menu::apply(int index) {
    switch (kind(labels[index])) {
        case 'i': {
            int* setting = static_cast<int*>(values[index]);
            *setting = (*setting + 1) % static_cast<int>(choiceLists[index].size());
            return false;
        }
        case 'b': {
            bool* setting = static_cast<bool*>(values[index]);
            *setting = !*setting;
            return false;
        }
        case 'n':
            return true;
        default:
            return false;
    }
}

// Needs at least one item, because the cursor's row is read on every pass.
int Menu::run() {
    std::vector<int> xs(count, 0);
    std::vector<int> ys(count, 0);
    // Painted once in black; each pass then whitens all but the outermost pixel, which leaves a
    // black border.
    fillRect(left(), top(), boxW, boxH, COLOUR_BLACK);
    int cursor = 0;
    bool downHeld = false;
    bool upHeld = false;
    bool enterHeld = false;
    for (;;) {
        fillRect(left() + 1, top() + 1, boxW - 2, boxH - 2, COLOUR_WHITE);
        for (int j = 0; j < count; ++j) {
            ys[j] = itemRow(j);
            const char* label = labels[j];
            const char* choice = nullptr;
            if (kind(label) == 'b') choice = choiceLists[j][*static_cast<bool*>(values[j]) ? 1 : 0];
            if (kind(label) == 'i') choice = choiceLists[j][*static_cast<int*>(values[j])];
            if (kind(label) != 'n' && !choice) continue;
            xs[j] = (SCREEN_W - stringWidth(text(label)) - (choice ? stringWidth(choice) : 0)) / 2;
            int x = xs[j];
            int y = ys[j];
            drawString(&x, &y, xs[j], text(label), COLOUR_WHITE, COLOUR_BLACK);
            // Continues from the x and y that drawing the label left behind, so the choice follows
            // its label.
            if (choice) drawString(&x, &y, xs[j], choice, COLOUR_WHITE, COLOUR_BLACK);
        }
        Image cursorImage = image_cursor;
        drawSprite(cursorImage, xs[cursor] - CURSOR_GAP, ys[cursor]);
        updateScreenIfChanged();
        updateKeys();
        // Has to come before the keys are acted on, while cursor still names the row where the
        // sprite was drawn.
        drawSprite(cursorImage, xs[cursor] - CURSOR_GAP, ys[cursor], true, COLOUR_WHITE);

        if (pressedOnce(G_downKey, &downHeld, cursor < count - 1)) {
            playSound(SOUND_MENU_CURSOR);
            cursor += 1;
        }
        if (pressedOnce(G_upKey, &upHeld, cursor > 0)) {
            playSound(SOUND_MENU_CURSOR);
            cursor -= 1;
        }
        // apply runs only on a fresh press, so holding Enter does not spin through a setting's
        // choices.
        if (pressedOnce(KEY_ENTER, &enterHeld, true) && apply(cursor)) {
            playSound(SOUND_MENU_SELECT);
            return cursor;
        }
        if (isKeyPressed(KEY_ESCAPE)) {
            playSound(SOUND_MENU_BACK);
            return MENU_CANCELLED;
        }
        idlePass();
    }
}
