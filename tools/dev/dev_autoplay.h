#pragma once

// velmora-dev autoplay easy|normal|hard SEED [--shot FRAME=FILE.png]... [--hash-every N]
//                      [--hash-at FRAME]... [--max-ms MS] [--trace] [--pool-report]
// Plays one whole game with the autopilot and prints its key script, which `velmora-dev run`
// plays into the same game. The game's own output, with the trace and hashes asked for, goes to
// standard error (or nowhere without options), then a summary line.
int autoplayCommand(int argc, char** argv);
