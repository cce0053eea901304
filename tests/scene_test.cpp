#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct SceneRun {
    int status;
    std::string output;
};

SceneRun runScene(const std::string& arguments) {
    const std::string command = "'" VELMORA_DEV_PATH "' scene " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    SceneRun run{-1, ""};
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int countLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    for (size_t at = text.find(prefix); at != std::string::npos; at = text.find(prefix, at + 1))
        count += at == 0 || text[at - 1] == '\n';
    return count;
}

const std::string shipScene = VELMORA_SOURCE_DIR "/tools/dev/scenes/ship.txt";

TEST(ShipScene, ExampleEndsOnEscapeTheSameEveryRun) {
    const SceneRun first = runScene("'" + shipScene + "' --hash-every 100");
    const SceneRun second = runScene("'" + shipScene + "' --hash-every 100");
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_EQ(countLines(first.output, "hash: "), 5) << first.output;
    EXPECT_EQ(first.output, second.output);
}

TEST(ShipScene, SceneWithoutEscapeStopsAtItsLimit) {
    const SceneRun run = runScene("/dev/null --max-ms 300");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(countLines(run.output, "scene stopped at "), 1) << run.output;
}

TEST(ShipScene, MissingScriptPrintsTheUsage) {
    const SceneRun run = runScene("--hash-every 10");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(countLines(run.output, "usage: velmora-dev scene SCRIPT"), 1) << run.output;
}

}  // namespace
