#pragma once
#include "platform/backend.h"
#include "platform/replay_reader.h"

// The playback: selected as BACKEND_REPLAY, it answers every call of the game from a checked
// replay and shows the frames through the display backend. Paced, each answer of the clock
// waits until as much real time has passed as had passed when it was recorded; the display's
// own Escape or quit request stops the playback, and its other keys are not seen by the game.
// When the game asks for what the replay does not hold next, the game has gone astray; from
// then on, and once the replay is used up or stopped, the game is asked to quit.
// Paced, the display's keys steer it (platform/backend_replay.cpp lists them): pause, speed,
// one frame at a time, and seeks forward and back; each pause prints
// "replay: paused at frame N", N the frame shown.
// The body is read from source as it plays, and checked again on the way: a file changed since
// it was checked ends where it no longer reads as it did, as an incomplete replay.
void startPlayback(BackendId display, ReplaySource* source, const ReplayInfo& info, bool paced);

struct PlaybackResult {
    uint32_t frames = 0;     // presented while the replay was playing
    uint64_t lastHash = 0;   // of the last of them
    uint32_t differsAt = 0;  // the first frame found to differ, 0 when none did
    bool stopped = false;    // by the player
    bool complete = false;   // the replay had its footer
    bool changed = false;    // the file changed since it was checked
};
// Ends the playback, comparing what was played with the footer.
PlaybackResult finishPlayback();

// The recorded clock's last answer: the moment of the frame being shown.
uint32_t playbackClock();

// Shows the replay from this frame on (from 1 to its last), as the keys' seeks do: ahead, played
// unseen to it; behind, the session plays again from its start to it. A pause stays. Only while
// a paced playback is shown.
void seekPlayback(uint32_t frame);

// A replay of one game goes on, after the start-up, with where the machine stood as the game
// started: true once that is taken and the machine stands so again (rand(), the pacing, the
// clock and the keys). False for a replay of a whole session.
bool takeGameStart();
// The game is over, and with it a replay of one game: what the program does after it (its
// shutting down) is answered as after any replay's end.
void endReplayedGame();
// Set before a session's first run: the frames before from are played unseen and unpaced, and
// the playback stops once frame to is shown (0: at the end). A seek of the player moves from.
void watchPlayback(uint32_t from, uint32_t to);
// The player went back: the game has been asked to quit, and the session must run again from its
// start (startPlayback again) on the display, which stays open for it.
bool playbackGoesBack();
