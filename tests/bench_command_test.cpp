#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>

#include "program_run.h"

namespace {

// Runs a shell command, keeping what it prints; returns its exit status.
int runCommand(const std::string& command, std::string* output) {
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output->append(buffer, n);
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// velmora-dev bench in a scratch directory, as the developer runs it from build/.
int bench(const ProgramRun& place, const std::string& script, std::string* output) {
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
    const std::regex differing("frames differing (\\d+) of (\\d+)");
    int paths = 0;
    for (auto it = std::sregex_iterator(output.begin(), output.end(), differing);
         it != std::sregex_iterator(); ++it, ++paths) {
        EXPECT_EQ((*it)[1], "0") << it->str();
        EXPECT_GT(std::stoi((*it)[2]), 100) << it->str();
    }
    EXPECT_EQ(paths, 4);
    std::smatch last;
    ASSERT_TRUE(std::regex_search(output, last,
                                  std::regex("\nbench: frames=(\\d+) median_ms=[0-9.]+ "
                                             "p99_ms=[0-9.]+ worst_ms=[0-9.]+ rss_mb=[0-9.]+ "
                                             "allocs_per_frame=[0-9.]+\n$")))
        << output;
    EXPECT_GT(std::stoi(last[1]), 100);
}

TEST(BenchCommand, WithoutAScriptPrintsItsUsage) {
    std::string output;
    EXPECT_EQ(runCommand("'" VELMORA_DEV_PATH "' bench", &output), 2);
    EXPECT_EQ(output, "usage: velmora-dev bench SCRIPT [--max-ms MS]\n");
}

}  // namespace
