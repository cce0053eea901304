#pragma once

// velmora-dev assets: one line per compiled-in image, TABLE ID SYMBOL WIDTH HEIGHT 0xTTTT N.
int assetsCommand(int argc, char** argv);
