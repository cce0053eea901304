#pragma once

// Test enemies for velmora-dev scene, by preset name:
//   light, shadow  a row of standing enemies of that polarity; every other one fires at the
//                  ship every 30 frames
//   fragments      a row of both polarities, and a full power gauge to release
//   lasers         a light and a shadow enemy, each burning a beam straight down
// Null for a name that is none of them. Call what it returns once the level objects exist.
typedef void (*ScenePreset)();
ScenePreset findSceneEnemies(const char* name);

// The shooters fire at the ship when their time comes; called after the enemies' update.
void fireSceneEnemies();

// The preset names, for the usage line.
extern const char* const SCENE_ENEMY_PRESETS;
