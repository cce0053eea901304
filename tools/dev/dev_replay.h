#pragma once

// velmora-dev record SCRIPT FILE [run options]: the key script's run, written as a replay.
int recordCommand(int argc, char** argv);
// velmora-dev replay FILE [--shot FRAME=FILE.png]... [--hash-every N] [--hash-at FRAME]...
// [--trace] [--video OUT.mp4]: plays a replay headless, as fast as it goes.
int replayCommand(int argc, char** argv);
