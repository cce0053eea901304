/*
 * Checks how held keys become the word of action bits that getk returns. The fixture points G_keys
 * at its own array, so a test holds keys by writing ones there, and changes the global bindings to
 * see the bits move with them.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/screen.h"
#include "shell/config.h"
#include "shell/services/input.h"
#include "shell/services/settings.h"

namespace {

class InputTest : public ::testing::Test {
protected:
    uint8_t keys[KEY_COUNT] = {};
    const uint8_t* saved = nullptr;
    void SetUp() override {
        saved = G_keys;
        G_keys = keys;
        G_usingArrows = false;
        setDefaultBindings();
    }
    void TearDown() override {
        // The array dies with the fixture, so the old pointer must return before that; the
        // bindings are global and some tests change them.
        G_keys = saved;
        setDefaultBindings();
    }
    int wordFor(std::initializer_list<int> held) {
        // Clears the keys of the case before, which would otherwise still count as held.
        std::memset(keys, 0, sizeof keys);
        for (int k : held) keys[k] = 1;
        return getk();
    }
};

TEST_F(InputTest, ActionWordFollowsTheBindings) {
    struct Case {
        std::initializer_list<int> held;
        int word;
    };
    const Case cases[] = {
        {{}, 0},
        {{26, 12}, 0x018},        // W and I
        {{22, 4, 7, 26}, 0x00F},  // S, A, D, W together
        {{18}, ACTION_SWITCH},
        {{19}, ACTION_RELEASE},
        {{16}, ACTION_PAUSE},
        {{KEY_ESCAPE}, ACTION_QUIT},
        {{82}, 0},  // arrows mean nothing while W A S D are bound
    };
    for (const Case& c : cases) EXPECT_EQ(wordFor(c.held), c.word);
}

TEST_F(InputTest, EscapeQuitsWhateverElseItIsBoundTo) {
    G_fireKey = KEY_ESCAPE;
    EXPECT_EQ(wordFor({KEY_ESCAPE}), ACTION_QUIT | ACTION_FIRE);
}

TEST_F(InputTest, SharedKeySetsBothActions) {
    G_pauseKey = G_polarityKey;
    EXPECT_EQ(wordFor({G_polarityKey}), ACTION_SWITCH | ACTION_PAUSE);
}

}  // namespace
