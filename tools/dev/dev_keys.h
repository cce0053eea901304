#pragma once

// velmora-dev keys DIFFICULTY SEED [--length MS]: prints a key script that plays a whole game
// on that difficulty, for `velmora-dev run`.
int keysCommand(int argc, char** argv);
