#include <csignal>
#include <cstdio>

#include "assets/images.h"
#include "platform/backend.h"
#include "platform/mixer_volumes.h"
#include "shell/kept_replays.h"
#include "shell/options.h"
#include "shell/replay_session.h"
#include "shell/scores.h"
#include "shell/startup.h"

#ifndef __EMSCRIPTEN__
#include "shell/extras.h"
#endif

namespace {

constexpr int EXIT_USAGE = 2;
constexpr int EXIT_NO_SCORES = 1;

// The culprit may be null, and the message then stands alone. The usage text goes to stderr here,
// while --help prints it to stdout.
int refuse(const Options& options) {
    if (options.culprit)
        fprintf(stderr, "velmora: %s '%s'\n", options.error, options.culprit);
    else
        fprintf(stderr, "velmora: %s\n", options.error);
    fputs(string_usage, stderr);
    return EXIT_USAGE;
}

int showScores() {
    ScoreTable table;
    if (!loadScores(&table)) return EXIT_NO_SCORES;
    printScores(stdout, table);
    return 0;
}

#ifndef __EMSCRIPTEN__
// Velmora.ini is read before the window opens, which it sizes, and the mixer, which it tunes.
void chooseWindowAndSound(const Options& options) {
    readExtrasFile();
    chooseWindowFromExtras(options);
    chooseSoundFromExtras(options);
}
#else
// The page is the browser's to size.
void chooseWindowAndSound(const Options& options) {
    G_window.scale = options.scale;
    G_window.fullscreen = options.fullscreen;
    setPlayerVolumes(options.volume, options.musicVolume);
}
#endif

#ifndef __EMSCRIPTEN__
int runGame(int argc, char** argv) {
    return SDL_main(argc, argv);
}
#else
// What the page asks for: a game, or a replay to watch or to record.
void runInPage(const WebRun& run, int argc, char** argv) {
    switch (run.kind) {
        case WEB_WATCH:
            G_keepScores = false;
            replaySession("velmora", run.path, WINDOW_BACKEND, true);
            G_keepScores = true;
            return;
        case WEB_RECORD:
            recordSession("velmora", run.path, WINDOW_BACKEND);
            return;
        case WEB_PLAY:
            selectBackend(WINDOW_BACKEND);
            SDL_main(argc, argv);
            return;
    }
}

// A page is not closed when the game ends: it offers to play again or to watch a replay, and each
// run starts over as a program does on the desktop, on the settings saved so far, whatever was
// played before it: so a replay watched or recorded there, and each game the page keeps, plays
// as it would on the desktop.
int runGame(int argc, char** argv) {
    for (;;) {
        runInPage(webAwaitRun(), argc, argv);
        startOver();
    }
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // A write past the file size limit then fails with its error, which the saving reports,
    // instead of killing the game.
    signal(SIGXFSZ, SIG_IGN);
    const Options options = parseOptions(argc, argv);
    switch (options.action) {
        case OPTIONS_HELP:
            fputs(string_usage, stdout);
            return 0;
        case OPTIONS_VERSION:
            fputs(string_version, stdout);
            return 0;
        case OPTIONS_SCORES:
            return showScores();
        case OPTIONS_REPLAYS:
            return listKeptReplays();
        case OPTIONS_USAGE_ERROR:
            return refuse(options);
        case OPTIONS_PLAY:
            break;
    }
    chooseWindowAndSound(options);
    G_window.icon = image_player_ship_light;
    // A replay shows a game played before: its score was kept then, if at all.
    G_keepScores = !options.replay;
    // A recording keeps the whole session in its own file instead.
    G_keepReplays = !options.replay && !options.record;
    if (options.record) return recordSession("velmora", options.record, WINDOW_BACKEND);
    if (options.replay)
        return replaySession("velmora", options.replay, WINDOW_BACKEND, true, options.from);
    selectBackend(WINDOW_BACKEND);
    return runGame(argc, argv);
}
