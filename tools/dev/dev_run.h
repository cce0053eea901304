#pragma once

// velmora-dev run SCRIPT [--shot FRAME=FILE.png]... [--hash-every N] [--hash-at FRAME]...
//                        [--max-ms MS] [--trace] [--exit-after-game] [--pool-report]
int runCommand(int argc, char** argv);
// What run and record share: the key script and the headless backend set up to play it, or
// the usage or the script's error printed and false.
bool startRun(int argc, char** argv);
