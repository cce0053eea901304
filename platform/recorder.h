#pragma once
#include "platform/backend.h"
#include "platform/replay_writer.h"

// The recorder: selected as BACKEND_RECORD, it passes every call of the game on to the inner
// backend and its mixer and writes each answer to the replay as it goes. The pumps, the clock,
// the waits, the frames shown and every mixer call are written in the order the game makes
// them; a channel or the music finishing reaches the game after the call during which the
// recorder learnt of it, and is written there. The file is flushed at every pump. Once the
// replay is nearly as large as the reader takes, the recorder says so and every pump asks the
// game to quit, so that the replay ends whole.
// The file must have started (startReplayFile); the file must stay open until finishRecording.
void startRecording(BackendId inner, ReplayFile* file);
// Writes the footer, with what it says of the game, and closes the file; false when anything
// could not be written.
bool finishRecording(const ReplaySummary& summary);

// Keeping every game: the recorder stands in front from the start, as for a session, but keeps
// the start-up's records in memory until startUpRecorded, and from then on writes only from a
// game's start (recordGame) to its end (finishGame), into that game's own file: the start-up's
// records, where the machine stood as the game started (REPLAY_GAME_START), then the game's.
// Between games it writes nothing, and a file full or failing costs only its own game's replay.
// A game's file is flushed only as its buffer fills and at its end, not at every pump.
void startKeepingGames(BackendId inner);
void startUpRecorded();
// Starts the file (startReplayFile) and writes the start-up and the game's start into it; false
// when it cannot start.
bool recordGame(ReplayFile* file, const ReplayHeader& header);
// Writes the footer and closes the file; false when anything could not be written.
bool finishGame(const ReplaySummary& summary);
// Back to the backend behind; a game's file still open is closed as it stands.
void stopKeepingGames();
