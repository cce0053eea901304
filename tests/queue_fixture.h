#pragma once
#include <memory>

#include "level/drawing_candidates.h"
#include "shell/services/game_state.h"
#include "tests/frame_fixture.h"

// A fresh draw queue, and so a fresh camera, with the frame counter and playfield of a new game.
class QueueTest : public FrameTest {
protected:
    std::unique_ptr<DrawingCandidates> queue = std::make_unique<DrawingCandidates>();
    DrawingCandidates* savedQueue = nullptr;

    void SetUp() override {
        FrameTest::SetUp();
        savedQueue = DC;
        DC = queue.get();
        G_gpTimer = 0;
        G_minX = 0;
        G_maxX = SCREEN_W;
    }
    void TearDown() override {
        DC = savedQueue;
        FrameTest::TearDown();
    }
};
