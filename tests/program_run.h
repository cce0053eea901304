#pragma once
#include <string>
#include <vector>

// The lines of text that start with prefix, in order.
std::vector<std::string> linesStartingWith(const std::string& text, const std::string& prefix);

// Runs the whole program through `velmora-dev run` in a scratch directory of its own, as the
// game would run from its build directory: sfx/ is there, Velmora.cfg starts absent.
class ProgramRun {
public:
    explicit ProgramRun(const std::string& name);
    ~ProgramRun();

    // Runs the key script with the given extra arguments; returns the exit status.
    int run(const std::string& script, const std::string& arguments = "");

    std::string output;  // everything the run printed
    std::string directory;

    std::vector<int> configBytes() const;
    void writeConfig(const std::vector<int>& bytes) const;
    std::vector<std::string> linesStartingWith(const std::string& prefix) const;
};
