/*
 * Opens the screen for a test, feeds it scripted keys and copies each presented frame. The sink is
 * installed after headlessReset and before initBuffering, so it is in place when the screen opens.
 */
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/screen.h"

// Opens the screen on the headless backend and keeps every presented frame.
class HeadlessScreen : public ::testing::Test {
protected:
    std::vector<std::vector<uint16_t>> frames;
    std::vector<KeyEvent> script;

    void SetUp() override {
        selectBackend(BACKEND_HEADLESS);
        headlessReset();
        headlessSetFrameSink(keepFrame, this);
        initBuffering();
    }
    void TearDown() override {
        deinitBuffering();
        headlessReset();
    }
    // Adding an event can move the vector's storage, so address and length are handed over again.
    void press(uint32_t ms, uint16_t key, bool down) {
        script.push_back({ms, key, down});
        headlessSetScript(script.data(), static_cast<int>(script.size()));
    }

private:
    static void keepFrame(const uint16_t* frame, uint32_t, void* context) {
        static_cast<HeadlessScreen*>(context)->frames.emplace_back(frame, frame + SCREEN_PIXELS);
    }
};
