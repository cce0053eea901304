#include "program_run.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

// The key script lies beside the working directory, so a test may lock the directory itself.
ProgramRun::ProgramRun(const std::string& name) {
    scratch = (fs::temp_directory_path() / ("velmora-run-" + name + "-" + std::to_string(getpid())))
                  .string();
    directory = scratch + "/game";
    fs::remove_all(scratch);
    fs::create_directories(directory);
    fs::create_directory_symlink(fs::path(VELMORA_BUILD_DIR) / "sfx", fs::path(directory) / "sfx");
}

ProgramRun::~ProgramRun() {
    // A test may have locked the directory; removing what is inside needs it open again.
    std::error_code ignored;
    fs::permissions(directory, fs::perms::owner_all, ignored);
    fs::remove_all(scratch);
}

int ProgramRun::run(const std::string& script, const std::string& arguments) {
    std::string scriptPath = scratch + "/script.txt";
    std::ofstream(scriptPath) << script;
    // A run that goes wrong stops at its virtual time limit instead of hanging the suite.
    std::string limit = arguments.find("--max-ms") == std::string::npos ? " --max-ms 3600000" : "";
    return capture("'" VELMORA_DEV_PATH "' run '" + scriptPath + "' " + arguments + limit);
}

int ProgramRun::runGame(const std::string& environment, const std::string& arguments) {
    return capture("env " + environment + " '" VELMORA_GAME_PATH "' " + arguments + " < /dev/null");
}

int ProgramRun::runDev(const std::string& arguments, const std::string& environment) {
    const std::string prefix = environment.empty() ? "" : "/usr/bin/env " + environment + " ";
    return capture(prefix + "'" VELMORA_DEV_PATH "' " + arguments);
}

// The child inherits the file size limit and SIGXFSZ at its default, which kills: the programs
// must ignore it themselves for a write past the limit to fail instead. This process gets its own
// back once the child has started.
FILE* ProgramRun::start(const std::string& line) const {
    if (fileSizeLimit < 0) return popen(line.c_str(), "r");
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit limited = saved;
    limited.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
    setrlimit(RLIMIT_FSIZE, &limited);
    void (*savedHandler)(int) = signal(SIGXFSZ, SIG_DFL);
    FILE* pipe = popen(line.c_str(), "r");
    signal(SIGXFSZ, savedHandler);
    setrlimit(RLIMIT_FSIZE, &saved);
    return pipe;
}

int ProgramRun::capture(const std::string& command) {
    std::string limit =
        realSecondsLimit ? "timeout -k 5 " + std::to_string(realSecondsLimit) + " " : "";
    std::string line = "cd '" + directory + "' && " + limit + launcher + " " + command + " 2>&1";
    FILE* pipe = start(line);
    output.clear();
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, n);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<int> ProgramRun::configBytes() const {
    std::ifstream file(fs::path(directory) / "Velmora.cfg", std::ios::binary);
    std::vector<int> bytes;
    for (char c; file.get(c);) bytes.push_back(static_cast<unsigned char>(c));
    return bytes;
}

void ProgramRun::writeConfig(const std::vector<int>& bytes) const {
    std::ofstream file(fs::path(directory) / "Velmora.cfg", std::ios::binary);
    for (int b : bytes) file.put(static_cast<char>(b));
}

std::vector<std::string> ProgramRun::directoryEntries() const {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix) {
    std::istringstream lines(text);
    std::vector<std::string> found;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) found.push_back(line);
    return found;
}

std::vector<std::string> ProgramRun::linesStartingWith(const std::string& prefix) const {
    return ::linesStartingWith(output, prefix);
}
