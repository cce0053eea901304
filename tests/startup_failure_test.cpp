#include <gtest/gtest.h>

#include <string>

#include "program_run.h"

// The real game, started where it cannot open its window: one line says why on standard output,
// and the exit status is 1.
namespace {

struct Failure {
    const char* what;
    const char* environment;
    const char* line;    // the start of the line
    const char* reason;  // what the line goes on to name
};

const Failure FAILURES[] = {
    // Without an audio device the game goes on silent, as far as its window.
    {"no audio device, no display", "SDL_AUDIODRIVER=velmora-no-such-driver",
     "Couldn't initialise SDL2 : ", "no display"},
    // The message box fails as well without a display; the line still names the first failure.
    {"no display", "SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy",
     "Couldn't initialise SDL2 : ", "x11"},
    // Left to choose, SDL would fall back on a driver that shows nothing, and the game would run
    // unseen instead of ending.
    {"no display, no driver asked", "SDL_AUDIODRIVER=dummy",
     "Couldn't initialise SDL2 : ", "no display"},
    {"a display that does not answer", "DISPLAY=:9999 SDL_AUDIODRIVER=dummy",
     "Couldn't initialise SDL2 : ", "no display"},
};

TEST(StartUpFailure, PrintsWhyAndExitsWithStatusOne) {
    for (const Failure& f : FAILURES) {
        SCOPED_TRACE(f.what);
        ProgramRun program("startup-failure");
        EXPECT_EQ(program.runGame(std::string("-u DISPLAY -u WAYLAND_DISPLAY ") + f.environment),
                  1);
        auto lines = program.linesStartingWith(f.line);
        ASSERT_EQ(lines.size(), 1u) << program.output;
        EXPECT_NE(lines[0].find(f.reason), std::string::npos) << lines[0];
    }
}

}  // namespace
