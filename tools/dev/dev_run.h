#pragma once

// velmora-dev run SCRIPT [--shot FRAME=FILE.png]... [--hash-every N] [--max-ms MS]
int runCommand(int argc, char** argv);
