#pragma once

// velmora-dev scene SCRIPT [--enemies PRESET] [--shot FRAME=FILE.png]... [--hash-every N]
//                          [--max-ms MS]
// Flies the ship on a plain background, keyed by the script, alone or with the test enemies of
// a preset (tools/dev/scene_enemies.h); holding H destroys it whenever it can be hurt. Escape
// ends the scene.
int sceneCommand(int argc, char** argv);
