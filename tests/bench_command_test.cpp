/*
 * Runs the velmora-dev program through a shell and checks its exit status and the text it prints.
 * One helper runs a command and collects the output, the other writes a key script into a scratch
 * directory and benches it there. The report is picked apart with sscanf and string searches, so
 * its wording and the order of its fields are part of what is tested.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "program_run.h"

namespace {

// Runs a shell command, keeping what it prints; returns its exit status.
int runCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    // pclose waits for the shell and returns a wait status that must be decoded; -1 stands for
    // anything but a normal exit.
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// velmora-dev bench in a scratch directory, as the developer runs it from build/.
int bench(const ProgramRun& place, const std::string& script, std::string* output) {
    // The unnamed stream is destroyed at the end of this statement, so the script is complete on
    // disk before the bench opens it.
    std::ofstream(place.directory + "/script.txt") << script;
    return runCommand("cd '" + place.directory + "' && '" VELMORA_DEV_PATH "' bench script.txt",
                      output);
}

// Play, a few seconds of the first chapter, then Escape ends the game and with it the bench.
TEST(BenchCommand, ReportsEveryStageAndTheHotPathsOfAShortGame) {
    ProgramRun place("bench-short");
    std::string output;
    ASSERT_EQ(bench(place,
                    "100 down Return\n120 up Return\n160 down Return\n180 up Return\n"
                    "1500 down I\n5000 down Escape\n5300 up Escape\n",
                    &output),
              0)
        << output;
    for (const char* stage : {"whole frame", "projectiles", "draw-queue flush", "HUD and effects",
                              "2x copy (present)", "backgrounds"})
        EXPECT_NE(output.find(stage), std::string::npos) << stage;
    int paths = 0;
    // Searching again from one character past a match makes paths the number of matches.
    for (size_t at = output.find("frames differing "); at != std::string::npos;
         at = output.find("frames differing ", at + 1), ++paths) {
        unsigned differing = 1;
        unsigned frames = 0;
        ASSERT_EQ(sscanf(output.c_str() + at, "frames differing %u of %u", &differing, &frames), 2);
        EXPECT_EQ(differing, 0u) << output.substr(at, 40);
        EXPECT_GT(frames, 100u) << output.substr(at, 40);
    }
    EXPECT_EQ(paths, 4);
    // The leading newline ties the match to the start of a line.
    const size_t last = output.rfind("\nbench: ");
    ASSERT_NE(last, std::string::npos) << output;
    unsigned frames = 0;
    // No allocations at all is a valid result, so allocs starts at -1 instead of 0.
    double median = 0, p99 = 0, worst = 0, rss = 0, allocs = -1;
    ASSERT_EQ(sscanf(output.c_str() + last,
                     "\nbench: frames=%u median_ms=%lf p99_ms=%lf worst_ms=%lf rss_mb=%lf "
                     "allocs_per_frame=%lf",
                     &frames, &median, &p99, &worst, &rss, &allocs),
              6)
        << output.substr(last);
    EXPECT_EQ(output.find('\n', last + 1), output.size() - 1) << "the summary is the last line";
    EXPECT_GT(frames, 100u);
    EXPECT_TRUE(median <= p99 && p99 <= worst) << median << " " << p99 << " " << worst;
    EXPECT_GT(rss, 0);
    EXPECT_GE(allocs, 0);
}

TEST(BenchCommand, WithoutAScriptPrintsItsUsage) {
    std::string output;
    EXPECT_EQ(runCommand("'" VELMORA_DEV_PATH "' bench", &output), 2);
    EXPECT_EQ(output, "usage: velmora-dev bench SCRIPT [--max-ms MS]\n");
}

}  // namespace
