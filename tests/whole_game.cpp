/*
 * Turns the printed output of a game run into data that tests can compare. Lines are picked by
 * prefix and split into a frame number and the rest; traceEvents then keeps only the course of the
 * game, which wholeGameEvents spells out for a complete run. The expect functions report straight
 * to Google Test, with outputTail keeping their messages short.
 */
#include "whole_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace {

const std::string TRACE_PREFIX = "trace: ";
const std::string HASH_PREFIX = "hash: ";
const std::string POOL_PREFIX = "pool: ";
const std::string GAME_END = "game-end";
const std::string CONTINUE = "continue";

// The pools --pool-report names, each followed by its count of refused requests.
const char* const POOLS[] = {"draw-queue", "enemies", "bullets", "homings"};

// What the sanitizers print when they find something.
const char* const SANITIZER_MARKS[] = {"runtime error:", "AddressSanitizer", "LeakSanitizer"};

constexpr size_t TAIL_BYTES = 1500;

// Only the boss number differs between chapters. Two chapters of 9 events, the 2 opening ones and
// the end make 21 for a whole game.
std::vector<std::string> chapterEvents(int boss) {
    return {"phase 1", "phase 0", "phase 2", "phase 3", "boss " + std::to_string(boss),
            "phase 5", "phase 0", "phase 6", "phase 0"};
}

}  // namespace

std::vector<std::string> traceLines(const std::string& text) {
    return linesStartingWith(text, TRACE_PREFIX);
}

std::vector<FrameHash> hashLines(const std::string& text) {
    std::vector<FrameHash> hashes;
    for (const std::string& line : linesStartingWith(text, HASH_PREFIX)) {
        std::istringstream fields(line.substr(HASH_PREFIX.size()));
        FrameHash hash{};
        fields >> hash.frame >> hash.hex;
        hashes.push_back(hash);
    }
    return hashes;
}

// Expects lines that carry the trace prefix, as traceLines returns them: the prefix is cut by
// length, and substr throws on a shorter line.
std::vector<TraceEntry> traceEntries(const std::vector<std::string>& trace) {
    std::vector<TraceEntry> entries;
    for (const std::string& line : trace) {
        std::istringstream fields(line.substr(TRACE_PREFIX.size()));
        TraceEntry entry{};
        // Skipping the blank here lets getline keep the rest with its inner spaces: "trace: 120
        // boss 1" gives frame 120 and "boss 1".
        fields >> entry.frame >> std::ws;
        std::getline(fields, entry.event);
        entries.push_back(entry);
    }
    return entries;
}

std::vector<std::string> traceEvents(const std::vector<std::string>& trace) {
    std::vector<std::string> events;
    // The game's course only: continues, chains, lasers and the playfield come and go with play.
    static const char* const course[] = {"game-start", "phase ", "boss "};
    for (const TraceEntry& entry : traceEntries(trace)) {
        // Stored without whatever follows the name, so that it equals the last entry of
        // wholeGameEvents. No prefix in course matches it, so it is not added twice.
        if (entry.event.rfind(GAME_END, 0) == 0) events.push_back(GAME_END);
        for (const char* prefix : course)
            if (entry.event.rfind(prefix, 0) == 0) events.push_back(entry.event);
    }
    return events;
}

const std::vector<std::string>& wholeGameEvents() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::string> events = [] {
        std::vector<std::string> all = {"game-start", "phase 0"};
        for (int boss = 0; boss < 2; ++boss) {
            const std::vector<std::string> chapter = chapterEvents(boss);
            all.insert(all.end(), chapter.begin(), chapter.end());
        }
        all.push_back(GAME_END);
        return all;
    }();
    return events;
}

void expectCleanRun(const ProgramRun& run) {
    for (const char* mark : SANITIZER_MARKS)
        EXPECT_EQ(run.output.find(mark), std::string::npos) << "sanitizer report:\n"
                                                            << outputTail(run);
    const std::vector<std::string> report = run.linesStartingWith(POOL_PREFIX);
    EXPECT_EQ(report.size(), std::size(POOLS)) << "pool report missing:\n" << outputTail(run);
    // Compares by position, so the report must follow the order of POOLS, as in "pool: enemies 0".
    // The smaller size keeps a short or long report from indexing past either list.
    for (size_t i = 0; i < std::min(report.size(), std::size(POOLS)); ++i)
        EXPECT_EQ(report[i], POOL_PREFIX + POOLS[i] + " 0") << "a fixed pool refused requests";
}

void expectFramesInOrder(const std::vector<std::string>& trace) {
    uint32_t last = 0;
    for (const TraceEntry& entry : traceEntries(trace)) {
        // Equal frames pass, since several events can fall in one frame.
        EXPECT_GE(entry.frame, last) << entry.event;
        last = entry.frame;
    }
}

std::string outputTail(const ProgramRun& run) {
    const std::string& out = run.output;
    return out.size() > TAIL_BYTES ? "..." + out.substr(out.size() - TAIL_BYTES) : out;
}
