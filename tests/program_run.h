#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// The lines of text that start with prefix, in order.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix);

// A key script of taps at a steady pace; the menu and the title loop read the keyboard every
// idle pass of 4 virtual milliseconds.
class Keys {
public:
    Keys& tap(const std::string& key, uint32_t gap = 60, uint32_t hold = 20) {
        text += std::to_string(time) + " down " + key + "\n";
        text += std::to_string(time + hold) + " up " + key + "\n";
        time += gap;
        return *this;
    }
    Keys& wait(uint32_t ms) {
        time += ms;
        return *this;
    }
    std::string text;
    uint32_t time = 100;
};

constexpr uint32_t AFTER_PLAY = 1300;  // the second of black screen, and some
// Escape held long enough to leave the game and then, still held, the program.
constexpr uint32_t QUIT_HOLD = 200;

// Runs the whole program through `velmora-dev run` in a scratch directory of its own, as the
// game would run from its build directory: sfx/ is there, Velmora.cfg starts absent.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& name);
    ~ProgramRun();

    // Runs the key script with the given extra arguments; returns the exit status.
    int run(const std::string& script, const std::string& arguments = "");
    // Runs the real game binary, with no input, under `env` with the given arguments (such as
    // "-u DISPLAY SDL_AUDIODRIVER=dummy") and its own; returns the exit status.
    int runGame(const std::string& environment, const std::string& arguments = "");
    // Runs `velmora-dev ARGUMENTS`, under `env` with the environment's arguments when there are
    // any; returns the exit status.
    int runDev(const std::string& arguments, const std::string& environment = "");

    // Limits of the following runs, none by default. A wall-clock limit stops a run blocked outside
    // the virtual clock (its status is then 124); a file size limit (RLIMIT_FSIZE, in bytes) makes
    // every write past it fail with EFBIG.
    unsigned realSecondsLimit = 0;
    long fileSizeLimit = -1;
    // A shell command the following runs go through, the run's own command line appended to it
    // (such as "unshare -m sh -c '... && exec \"$@\"' sh"); none by default.
    std::string launcher;

    std::string output;     // everything the run printed
    std::string directory;  // where the program runs
    std::string scratch;    // holds the directory, the key script and anything else of the test

    std::vector<int> configBytes() const;
    void writeConfig(const std::vector<int>& bytes) const;
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;

    // The names in the working directory, sorted.
    std::vector<std::string> directoryEntries() const;

private:
    FILE* start(const std::string& line) const;
    int capture(const std::string& command);
};
