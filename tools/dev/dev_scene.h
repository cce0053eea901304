#pragma once

// velmora-dev scene SCRIPT [--shot FRAME=FILE.png]... [--hash-every N] [--max-ms MS]
// Flies the ship alone on a plain background, keyed by the script; holding H destroys it
// whenever it can be hurt. Escape ends the scene.
int sceneCommand(int argc, char** argv);
