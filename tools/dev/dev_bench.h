#pragma once

// velmora-dev bench SCRIPT [--max-ms MS]: plays the key script headless as fast as the CPU
// allows and reports the CPU time of each game frame and of its stages, the hot paths beside
// their straightforward forms, peak memory and the heap allocations made during play.
int benchCommand(int argc, char** argv);
