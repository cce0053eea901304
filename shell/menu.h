#pragma once
#include <vector>

// One entry of a menu. The label's first character is its kind: 'n' a plain entry that ends the
// menu, 'i' an int setting cycled through its choices, 'b' a bool setting toggled between two.
struct MenuItem {
    const char* label;
    void* value;
    const char* const* choices;
    int choiceCount;
};

class Menu {
public:
    std::vector<const char*> labels;
    std::vector<void*> values;
    std::vector<std::vector<const char*>> choiceLists;
    int count = 0;
    int width = 0;
    int boxW = 0;
    int boxH = 0;

    // n MenuItem records follow n, by value.
    explicit Menu(int n, ...);
    // The n records of an array.
    Menu(int n, const MenuItem* items);
    // Adds an item below the others and fits the box to it.
    void add(const MenuItem& item);
    // The index of the plain entry chosen, or -1 for Escape.
    int run();
    bool apply(int index);

    int top() const;
    int left() const;
    int itemRow(int index) const;
};

constexpr int MENU_CANCELLED = -1;
