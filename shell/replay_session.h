#pragma once
#include <cstdint>

#include "platform/backend.h"

// The whole program recorded into a replay, or played back from one, on the display backend
// (the window, or headless). Each returns the exit status: a replay that cannot be read or a
// recording that cannot be written is refused with one line naming the file and status 2,
// before anything else happens. Playback prints its result last, "replay: frames=N hash=HEX"
// and then "match" (status 0), "differs at frame F" (1), "stopped" by the player (0) or
// "incomplete: ..." (2); it never writes Velmora.cfg. A playback is shown from frame from on
// (those before play unseen) and stops once frame to is shown (0: at the end); a frame past
// the replay's end is refused as the file would be. Paced in the window, the progress strip
// shows below the picture, and each time the player goes back the whole program runs again
// from its start, in the same window.
int recordSession(const char* program, const char* path, BackendId display);
int replaySession(const char* program, const char* path, BackendId display, bool paced,
                  uint32_t from = 0, uint32_t to = 0);

// The program's run again in the same process starts as a program does: its sounds loaded anew,
// rand() from its seed, and no sound player yet, whose making opens the mixer. So a session
// recorded or played again after another plays as a replay holds it.
void startOver();

// Start-up's settings: those the replay carries when one plays, else Velmora.cfg's (or the
// defaults). A recording begins here, its header holding them.
void loadSessionSettings();
// The start-up is over: what follows belongs to the title, the menus and the games.
void startUpEnded();
// Whether the replay playing is one of a single game, which follows the start-up at once; it
// then stands where that game started.
bool replayStartsAGame();
// A game starts from the menu's "Play", or ends: a kept game's replay begins and ends with it,
// and a replay of one game is over with it.
void gameBegins();
void gameEnds();
// The program's run is over (the page may run it again).
void sessionEnds();
// Writes Velmora.cfg, except while a replay plays.
void saveSessionSettings();

// The id of the game's content a replay must match: the level script, the images, the
// version and the settings it starts with.
uint64_t replayContentId(const uint8_t* settings);
