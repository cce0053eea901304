#pragma once

// The stages of one game frame, in the order the loop runs them.
enum FrameStage {
    STAGE_LEVEL,        // frame counters, phase step, alarm, action word, ship and enemy pool
    STAGE_PROJECTILES,  // every projectile with its collisions
    STAGE_PARTICLES,
    STAGE_FLUSH,        // the draw queue
    STAGE_HUD,          // music parts, continue prompt, HUD, overlays, pause, fire explosion
    STAGE_PRESENT,      // the frame shown at 2x
    STAGE_BACKGROUNDS,  // the next frame's layers
    STAGE_WAIT,         // the rest of the frame slot
    STAGE_CHAIN_RULE,
    STAGE_DONE,  // the frame is over
    FRAME_STAGE_COUNT
};

// Lets a developer tool time each stage of a game frame without the loop knowing how.
struct FrameStageHooks {
    void (*stageBegins)(FrameStage stage);
};

// Null while the game runs for a player.
extern const FrameStageHooks* G_frameStageHooks;
