#pragma once

// velmora-dev sheet OUT.png: every compiled-in image at twice its size on a mid-grey ground,
// each labelled with its table, id and symbol, in manifest order.
int sheetCommand(int argc, char** argv);
