/*
 * Runs the velmora-dev program's scene command as a child process and judges it by its exit status
 * and printed text alone. runScene builds the shell command and returns both; countLines then
 * counts the lines a test looks for. Repeatability is tested by running the same arguments twice
 * and comparing the whole output, so a difference outside the hash lines fails too. The tests
 * expect status 0 when a scene ends on escape, and 2 for a reached time limit or bad arguments.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

struct SceneRun {
    int status;
    std::string output;
};

// The arguments reach the shell unquoted, so a path in them has to bring its own quotes. stderr is
// merged into the output, so a message is found on either stream.
SceneRun runScene(const std::string& arguments) {
    const std::string command = "'" VELMORA_DEV_PATH "' scene " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    SceneRun run{-1, ""};
    char buffer[4096];
    // Reading to the end comes before pclose; closing earlier would lose output and could end the
    // child with SIGPIPE.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    const int status = pclose(pipe);
    // pclose gives a wait status, not an exit code. An end by signal becomes -1, which no test
    // expects.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

int countLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    // Matches in mid-line are visited but not counted: "hash: 1\nno hash: 2" gives 1 for the
    // prefix "hash: ".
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
    // /dev/null serves as an empty script, so nothing but the limit can end the scene.
    const SceneRun run = runScene("/dev/null --max-ms 300");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(countLines(run.output, "scene stopped at "), 1) << run.output;
}

TEST(ShipScene, MissingScriptPrintsTheUsage) {
    const SceneRun run = runScene("--hash-every 10");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(countLines(run.output, "usage: velmora-dev scene SCRIPT"), 1) << run.output;
}

struct EnemyScene {
    const char* script;
    const char* preset;
};

class EnemyScenes : public ::testing::TestWithParam<EnemyScene> {};

TEST_P(EnemyScenes, ExampleWithTestEnemiesEndsOnEscapeTheSameEveryRun) {
    const EnemyScene& c = GetParam();
    const std::string arguments = "'" VELMORA_SOURCE_DIR "/tools/dev/scenes/" +
                                  std::string(c.script) + "' --enemies " + c.preset +
                                  " --hash-every 60";
    const SceneRun first = runScene(arguments);
    const SceneRun second = runScene(arguments);
    EXPECT_EQ(first.status, 0) << first.output;
    EXPECT_GT(countLines(first.output, "hash: "), 0) << first.output;
    EXPECT_EQ(first.output, second.output);
}

INSTANTIATE_TEST_SUITE_P(Presets, EnemyScenes,
                         ::testing::Values(EnemyScene{"row.txt", "light"},
                                           EnemyScene{"row.txt", "shadow"},
                                           EnemyScene{"fragments.txt", "fragments"},
                                           EnemyScene{"lasers.txt", "lasers"}));

TEST(ShipScene, EnemiesShowInTheFrames) {
    const SceneRun alone = runScene("'" + shipScene + "' --hash-every 100");
    const SceneRun withEnemies = runScene("'" + shipScene + "' --enemies shadow --hash-every 100");
    EXPECT_EQ(withEnemies.status, 0) << withEnemies.output;
    // The script and hash interval are the same in both runs, so the enemies are the only
    // difference in the arguments.
    EXPECT_NE(alone.output, withEnemies.output);
}

TEST(ShipScene, UnknownOrMissingPresetPrintsTheUsage) {
    for (const char* arguments : {"/dev/null --enemies crowd", "/dev/null --enemies"}) {
        const SceneRun run = runScene(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_EQ(countLines(run.output, "usage: velmora-dev scene SCRIPT [--enemies "), 1)
            << run.output;
    }
}

}  // namespace
