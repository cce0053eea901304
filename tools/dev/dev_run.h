#pragma once

// velmora-dev run SCRIPT [--shot FRAME=FILE.png]... [--hash-every N] [--hash-at FRAME]...
//                        [--max-ms MS] [--trace] [--exit-after-game] [--pool-report]
int runCommand(int argc, char** argv);
