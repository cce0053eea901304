#pragma once
#include "platform/replay_format.h"

// Every game a player plays is kept as a replay of that game alone in replays/ in the working
// directory (the player's own), named by when it started, its difficulty and its score; the
// newest REPLAYS_KEPT stay, and each difficulty's best until a better one comes. Only the game
// itself keeps them: developer runs and the tests play games that are no player's.
extern bool G_keepReplays;

extern const char* const string_replays;  // the directory
constexpr int REPLAYS_KEPT = 20;

// A game starts: its replay begins in a file of its own, named for now until its end. A file that
// cannot be made costs a line, never the game.
void beginKeptGame(const ReplayHeader& header);
// The game ended as the summary says: its file gets its name, and the old ones beyond the
// keeping rule go. A replay that could not be written whole is removed, with a line.
void endKeptGame(const ReplaySummary& summary);

// Removes the replays in the directory that the keeping rule no longer keeps.
void applyKeepingRule(const char* directory);

// For velmora --replays: the kept replays, newest first, with their date, difficulty, score and
// frames; the exit status.
int listKeptReplays();
