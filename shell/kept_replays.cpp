/*
 * Records the game in progress into an unfinished file and, when it ends well, renames that file
 * to a replay and prunes the older ones. beginKeptGame sets up G_kept, and endKeptGame acts only
 * if that succeeded, so a failure at the start costs the replay and nothing else. Pruning and
 * listing share keptReplays, which reads the directory afresh and sorts it newest first; both the
 * count of replays to keep and the choice among equal scores rest on that order.
 */
#include "shell/kept_replays.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "platform/recorder.h"
#include "platform/replay_reader.h"
#include "shell/scores.h"

bool G_keepReplays = false;
const char* const string_replays = "replays";

namespace {

const char* const REPLAY_SUFFIX = ".vrp";
const char* const UNFINISHED_SUFFIX = ".part";
constexpr size_t STAMP_SIZE = 32;
constexpr mode_t DIRECTORY_MODE = 0777;

struct KeptGame {
    ReplayFile file;
    bool recording = false;
    std::string stamp;  // the directory and when the game started
};
KeptGame G_kept;

std::string timeText(time_t when, const char* format) {
    char text[STAMP_SIZE];
    // The two formats used here give 19 characters for a four-digit year, which fit the buffer
    // with their terminator.
    struct tm local;
    strftime(text, sizeof text, format, localtime_r(&when, &local));
    return text;
}

std::string lowered(const char* name) {
    std::string text = name;
    // tolower is undefined for negative values other than EOF, which a plain char may hold, hence
    // the cast.
    for (char& c : text) c = char(tolower(static_cast<unsigned char>(c)));
    return text;
}

// No name is taken twice: two games may end within a second.
std::string freeName(const std::string& base) {
    // Tries base.vrp, then base-2.vrp, base-3.vrp and so on. The search matters because rename
    // silently replaces a file that already has the name.
    std::string name = base + REPLAY_SUFFIX;
    for (int n = 2; access(name.c_str(), F_OK) == 0; ++n)
        name = base + "-" + std::to_string(n) + REPLAY_SUFFIX;
    return name;
}

// Nothing is left behind: a directory this made stays only once it holds a replay.
void cannotKeep(const std::string& path, const std::string& why) {
    printf("This game's replay cannot be kept: %s %s\n", path.c_str(), why.c_str());
    // rmdir fails on a directory that is not empty, so replays kept earlier are not touched by
    // this call.
    rmdir(string_replays);
}

struct Kept {
    std::string path;
    uint32_t frames = 0;
    ReplaySummary summary;
};

// The replays of ours in the directory, newest first; others are left out, and left alone.
std::vector<Kept> keptReplays(const char* directory) {
    std::vector<Kept> kept;
    DIR* dir = opendir(directory);
    // A directory that cannot be opened counts as empty: the listing then says that no games are
    // kept, and pruning removes nothing.
    if (!dir) return kept;
    while (const dirent* entry = readdir(dir)) {
        Kept one;
        one.path = std::string(directory) + "/" + entry->d_name;
        ReplayHeader header;
        std::string why;
        // The suffix is tested first, so unfinished .part files are not even read. Whatever fails
        // a test here is missing from the list, and so can never be pruned.
        if (one.path.ends_with(REPLAY_SUFFIX) &&
            readReplaySummary(one.path.c_str(), &header, &one.frames, &one.summary, &why) &&
            one.summary.difficulty < SCORE_DIFFICULTIES)
            kept.push_back(one);
    }
    closedir(dir);
    // Equal dates fall back to the path, which is unique within the directory, so the order does
    // not depend on how readdir returns the entries.
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        return a.summary.date != b.summary.date ? a.summary.date > b.summary.date : a.path > b.path;
    });
    return kept;
}

// Of each difficulty, the highest score; of equal ones the oldest, which no tie has beaten.
bool isBest(const std::vector<Kept>& kept, size_t at) {
    const ReplaySummary& one = kept[at].summary;
    for (size_t other = 0; other < kept.size(); ++other) {
        const ReplaySummary& rival = kept[other].summary;
        if (other == at || rival.difficulty != one.difficulty) continue;
        // The list is newest first, so a larger index is an older game. With 500 points at both
        // index 2 and index 7 in one difficulty, index 2 is not the best and index 7 is, if
        // nothing there scores higher.
        if (rival.score > one.score || (rival.score == one.score && other > at)) return false;
    }
    return true;
}

// Named whole, so that the player can hand it to --replay from anywhere.
std::string wholePath(const std::string& path) {
    char here[PATH_MAX];
    return getcwd(here, sizeof here) ? std::string(here) + "/" + path : path;
}

}  // namespace

void beginKeptGame(const ReplayHeader& header) {
    // Clears the recording flag too, so that after any early return below endKeptGame does
    // nothing.
    G_kept = KeptGame();
    const time_t now = time(nullptr);
    G_kept.stamp = std::string(string_replays) + "/" + timeText(now, "%Y-%m-%d_%H-%M-%S");
    // The process id keeps two copies of the game started in the same second from sharing an
    // unfinished file.
    const std::string path = G_kept.stamp + "." + std::to_string(getpid()) + UNFINISHED_SUFFIX;
    // EEXIST is the usual case once a first game has been kept.
    if (mkdir(string_replays, DIRECTORY_MODE) != 0 && errno != EEXIST)
        return cannotKeep(string_replays, std::string("cannot be made: ") + strerror(errno));
    std::string why;
    if (!openReplayFile(&G_kept.file, path.c_str(), &why)) return cannotKeep(path, why);
    if (!recordGame(&G_kept.file, header))
        return cannotKeep(path, std::string("cannot be written: ") + strerror(G_kept.file.error));
    G_kept.recording = true;
}

void endKeptGame(const ReplaySummary& summary) {
    if (!G_kept.recording) return;
    G_kept.recording = false;
    const std::string path = G_kept.file.path;
    if (!finishGame(summary)) {
        unlink(path.c_str());
        return cannotKeep(path,
                          std::string("could not be written: ") + strerror(G_kept.file.error));
    }
    const std::string name =
        freeName(G_kept.stamp + "_" + lowered(difficultyName(summary.difficulty)) + "_" +
                 std::to_string(summary.score));
    if (rename(path.c_str(), name.c_str()) != 0) {
        // Saved at once, since the unlink below may change errno before the message is built.
        const int error = errno;
        unlink(path.c_str());
        return cannotKeep(name, std::string("cannot be named so: ") + strerror(error));
    }
    printf("This game is kept as a replay: %s\n", name.c_str());
    applyKeepingRule(string_replays);
}

void applyKeepingRule(const char* directory) {
    const std::vector<Kept> kept = keptReplays(directory);
    // With 23 replays only indices 20 to 22 are candidates, and a difficulty's best among them
    // stays, so more than REPLAYS_KEPT files can remain.
    for (size_t at = REPLAYS_KEPT; at < kept.size(); ++at)
        if (!isBest(kept, at)) unlink(kept[at].path.c_str());
}

int listKeptReplays() {
    const std::vector<Kept> kept = keptReplays(string_replays);
    if (kept.empty()) {
        printf("No games kept yet in %s/\n", string_replays);
        return 0;
    }
    printf("%-19s  %-10s  %13s  %7s  %s\n", "Date", "Difficulty", "Score", "Frames", "File");
    for (const Kept& one : kept)
        printf("%-19s  %-10s  %13s  %7u  %s\n",
               timeText(time_t(one.summary.date), "%Y-%m-%d %H:%M:%S").c_str(),
               difficultyName(one.summary.difficulty), withCommas(int(one.summary.score)).c_str(),
               one.frames, wholePath(one.path).c_str());
    return 0;
}
