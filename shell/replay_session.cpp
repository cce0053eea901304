/*
 * Runs the whole game under a recorder or a playback, and ties the game's start-up, games and end
 * to whichever is in force. recordSession and replaySession fill G_session, call SDL_main through
 * runProgram and turn the outcome into an exit status. The recording or playback itself starts
 * later, inside that run, when loadSessionSettings is called, because the settings must be known
 * first. Hooks such as gameBegins and sessionEnds test G_session.mode and do nothing in modes that
 * are not theirs. A plain run stays SESSION_LIVE until loadSessionSettings finds G_keepReplays
 * set.
 */
#include "shell/replay_session.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "assets/images.h"
#include "level/level.h"
#include "level/level_stream.h"
#include "platform/frame_hash.h"
#include "platform/playback.h"
#include "platform/recorder.h"
#include "shell/config.h"
#include "shell/kept_replays.h"
#include "shell/options.h"
#include "shell/services/assets.h"
#include "shell/services/game_state.h"
#include "shell/services/settings.h"
#include "shell/services/sound.h"
#include "shell/settings_file.h"
#include "shell/startup.h"

namespace {

static_assert(CONFIG_SIZE == REPLAY_SETTINGS_SIZE, "a replay carries the whole settings file");

constexpr int EXIT_DIFFERS = 1;
constexpr int EXIT_BAD_FILE = 2;

// Kept: every game is recorded into a replay of its own (shell/kept_replays.h).
enum SessionMode { SESSION_LIVE, SESSION_RECORD, SESSION_REPLAY, SESSION_KEPT };

// Recording and playback are handed pointers to file and source, so G_session must not be reset
// between their start and finishRecording or finishPlayback.
struct Session {
    SessionMode mode = SESSION_LIVE;
    const char* program = "";
    BackendId display = WINDOW_BACKEND;
    bool paced = false;
    bool oneGame = false;  // the replay playing holds a single game
    ReplayFile file;
    ReplaySource source;
    ReplayInfo info;
};
Session G_session;

// The reason must read on from the path, as in "velmora: game.replay has 1800 frames: --from 2000
// is past its end". The line is printed before the reset, which clears the program's name.
int refuse(const char* path, const std::string& what) {
    fprintf(stderr, "%s: %s %s\n", G_session.program, path, what.c_str());
    G_session = Session();
    return EXIT_BAD_FILE;
}

// Chains each image into the hash, so the order of the table counts as well as the pixels. An
// image is three header words and then one word per pixel: one of 16 by 8 gives 3 + 128 = 131
// words.
uint64_t hashImages(uint64_t hash, const uint16_t* const* images, int count) {
    constexpr size_t IMAGE_HEADER_WORDS = 3;
    for (int i = 0; i < count; ++i)
        hash = fnv1a64Words(
            images[i], IMAGE_HEADER_WORDS + size_t(imageWidth(images[i])) * imageHeight(images[i]),
            hash);
    return hash;
}

uint64_t hashLevel(uint64_t hash) {
    for (int i = 0; i < levelStreamLength; ++i) {
        // Fed low byte first whatever the machine's byte order, so a level hashes alike
        // everywhere: 0x01020304 goes in as 4, 3, 2, 1.
        const uint32_t word = uint32_t(levelStream[i]);
        const uint8_t bytes[] = {uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16),
                                 uint8_t(word >> 24)};
        hash = fnv1a64(bytes, sizeof bytes, hash);
    }
    return hash;
}

// The settings as Velmora.cfg holds them, through the file format's own reader and writer. A
// memory stream opened for writing keeps its last byte for a terminating zero.
void currentSettings(uint8_t* settings) {
    uint8_t written[REPLAY_SETTINGS_SIZE + 1] = {};
    FILE* file = fmemopen(written, sizeof written, "wb");
    if (!file) return;
    writeToConfig(file);
    // The stream is buffered: the bytes are sure to be in written only once it is closed, so the
    // copy comes after.
    fclose(file);
    memcpy(settings, written, REPLAY_SETTINGS_SIZE);
}

// Reads from a copy, since fmemopen takes a buffer that is not const.
void applySettings(const uint8_t* settings) {
    uint8_t copy[REPLAY_SETTINGS_SIZE];
    memcpy(copy, settings, sizeof copy);
    FILE* file = fmemopen(copy, sizeof copy, "rb");
    if (!file) return;
    readFromConfig(file);
    fclose(file);
}

// A replay starts from the settings as they are now.
ReplayHeader currentHeader() {
    ReplayHeader header;
    currentSettings(header.settings);
    // The id covers the settings just stored, so they must be filled in first.
    header.contentId = replayContentId(header.settings);
    return header;
}

// Runs inside SDL_main, where no status can be handed back to recordSession, so a failure ends the
// process.
void beginRecording() {
    if (!startReplayFile(&G_session.file, currentHeader())) {
        fprintf(stderr, "%s: %s cannot be written: %s\n", G_session.program,
                G_session.file.path.c_str(), strerror(G_session.file.error));
        exit(EXIT_BAD_FILE);
    }
    startRecording(G_session.display, &G_session.file);
}

// What the footer says of the game just over (of a session, the last one).
ReplaySummary summaryNow() {
    // Reads the game's globals as they stand, so it must run before a next game resets them.
    ReplaySummary summary;
    summary.date = int64_t(time(nullptr));
    summary.difficulty = uint8_t(G_difficulty);
    summary.score = uint32_t(G_score);
    summary.chapter = uint8_t(Level::chapterNum);
    return summary;
}

// SDL_main gets a writable name and a closing null, as main's argv has, and no options: what was
// asked for is already in G_session.
int runProgram() {
    selectBackend(G_session.display);
    char name[] = "velmora";
    char* args[] = {name, nullptr};
    return SDL_main(1, args);
}

// A frame to show from or to must be one the replay holds.
bool pastTheEnd(const char* option, uint32_t frame, std::string* why) {
    // The last frame itself is allowed, and 0, the default of both options, passes for every
    // replay.
    if (frame <= G_session.info.frames) return false;
    *why = "has " + std::to_string(G_session.info.frames) + " frames: " + option + " " +
           std::to_string(frame) + " is past its end";
    return true;
}

// G_session is kept between runs, so each run's loadSessionSettings finds SESSION_REPLAY and
// starts the playback again. Without startOver the next run would go on from the random state the
// last one left, and could part from the recording.
void playRuns() {
    runProgram();
    while (playbackGoesBack()) {
        startOver();
        runProgram();
    }
}

// The order of the tests decides: a difference counts even if the player then stopped, and a match
// is left for when no other case applies. differsAt is 0 when no frame differed.
int report(const char* path, const PlaybackResult& result) {
    printf("replay: frames=%u hash=%s ", result.frames, formatHash(result.lastHash).c_str());
    int status = 0;
    // What a file changed under the playback held is no longer known, nor any difference.
    if (result.changed) {
        printf("incomplete: %s changed while it played\n", path);
        status = EXIT_BAD_FILE;
    } else if (result.differsAt) {
        printf("differs at frame %u\n", result.differsAt);
        status = EXIT_DIFFERS;
    } else if (result.stopped) {
        printf("stopped\n");
    } else if (!result.complete) {
        printf("incomplete: %s is cut short in %s\n", path, G_session.info.cut);
        status = EXIT_BAD_FILE;
    } else {
        printf("match\n");
    }
    fflush(stdout);
    return status;
}

}  // namespace

void startOver() {
    freeGameLUTs();
    // The C standard gives rand() this seed in a program that has not called srand.
    srand(1);
    delete Level::soundSystem;
    Level::soundSystem = nullptr;
}

// The hash runs on from step to step, so their order is part of the id: swapping two steps or
// adding one makes existing replays fail to match.
uint64_t replayContentId(const uint8_t* settings) {
    uint64_t hash =
        fnv1a64(reinterpret_cast<const uint8_t*>(string_version), strlen(string_version));
    hash = hashLevel(hash);
    hash = hashImages(hash, imageSources, IMAGE_COUNT);
    hash = hashImages(hash, bossImageSources, BOSS_IMAGE_COUNT);
    hash = hashImages(hash, bgImageSources, BG_IMAGE_COUNT);
    return fnv1a64(settings, REPLAY_SETTINGS_SIZE, hash);
}

void loadSessionSettings() {
    resetConfigSetting(configSettings[CONFIG_ARROWS]);
    if (G_session.mode == SESSION_REPLAY) {
        // Velmora.cfg is not read here. The header's settings must be in place before the playback
        // starts.
        applySettings(G_session.info.header.settings);
        startPlayback(G_session.display, &G_session.source, G_session.info, G_session.paced);
        return;
    }
    if (!readSettingsFile()) setDefaultBindings();
    // Comes after the reading, because the header is taken from the settings now in force.
    if (G_session.mode == SESSION_RECORD) beginRecording();
    if (G_session.mode == SESSION_LIVE && G_keepReplays) {
        G_session.mode = SESSION_KEPT;
        // In a live run G_session.display is only its default, so the backend in use comes from
        // G_backendId.
        startKeepingGames(BackendId(G_backendId));
    }
}

void startUpEnded() {
    if (G_session.mode == SESSION_KEPT) startUpRecorded();
}

bool replayStartsAGame() {
    // takeGameStart is called only for a replay, as the && stops at any other mode. The answer is
    // stored because gameEnds needs it later.
    G_session.oneGame = G_session.mode == SESSION_REPLAY && takeGameStart();
    return G_session.oneGame;
}

void gameBegins() {
    if (G_session.mode == SESSION_KEPT) beginKeptGame(currentHeader());
}

void gameEnds() {
    if (G_session.mode == SESSION_KEPT) endKeptGame(summaryNow());
    if (G_session.oneGame) endReplayedGame();
}

void sessionEnds() {
    if (G_session.mode != SESSION_KEPT) return;
    stopKeepingGames();
    // Back to live, so that a next run's loadSessionSettings decides anew from G_keepReplays.
    G_session.mode = SESSION_LIVE;
}

void saveSessionSettings() {
    if (G_session.mode != SESSION_REPLAY) writeSettingsFile();
}

int recordSession(const char* program, const char* path, BackendId display) {
    G_session = Session();
    G_session.program = program;
    G_session.display = display;
    std::string why;
    if (!openReplayFile(&G_session.file, path, &why)) return refuse(path, why);
    G_session.mode = SESSION_RECORD;
    int status = runProgram();
    // A failed recording overrides the program's own status. The error is read from
    // G_session.file, so the reset has to wait until after this.
    if (!finishRecording(summaryNow())) {
        printf("The recording in %s stopped early: %s\n", path, strerror(G_session.file.error));
        status = EXIT_BAD_FILE;
    }
    G_session = Session();
    return status;
}

int replaySession(const char* program, const char* path, BackendId display, bool paced,
                  uint32_t from, uint32_t to) {
    G_session = Session();
    G_session.program = program;
    G_session.display = display;
    G_session.paced = paced;
    std::string why;
    // The order matters: the frame limits can be tested only once checkReplay has filled in info.
    // The source is closed whichever step failed.
    if (!openReplaySource(path, &G_session.source, &why) ||
        !checkReplay(&G_session.source, configInRange, replayContentId, &G_session.info, &why) ||
        pastTheEnd("--from", from, &why) || pastTheEnd("--to", to, &why)) {
        closeReplaySource(&G_session.source);
        return refuse(path, why);
    }
    G_session.mode = SESSION_REPLAY;
    watchPlayback(from, to);
    G_window.progressStrip = paced && display == WINDOW_BACKEND;
    playRuns();
    G_window.progressStrip = false;
    // finishPlayback runs while the source is still open, and report reads G_session.info, so both
    // come before the close and the reset.
    const int status = report(path, finishPlayback());
    closeReplaySource(&G_session.source);
    G_session = Session();
    return status;
}
