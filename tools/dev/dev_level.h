#pragma once

// velmora-dev level: the integers of the compiled-in level script in order, one item a line.
int levelCommand(int argc, char** argv);
