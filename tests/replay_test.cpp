#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "level/level.h"
#include "platform/backend.h"
#include "platform/frame_hash.h"
#include "platform/headless.h"
#include "platform/mixer_headless.h"
#include "platform/recorder.h"
#include "platform/replay_reader.h"
#include "platform/replay_writer.h"
#include "platform/screen.h"
#include "shell/config.h"
#include "shell/replay_session.h"
#include "shell/services/sound.h"
#include "tests/program_run.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t KEY_I = 12;  // fire
constexpr uint16_t KEY_J = 13;  // bound to nothing
// One hour on the virtual clock, the same limit ProgramRun::run adds by itself; runDev adds none,
// so record has to pass it.
constexpr uint32_t FOREVER_MS = 3600000;

// A key change packs the key and its direction into one number, with the lowest bit set for a
// press: key 12 pressed is 12 * 2 + 1 = 25. Halving it gives the key back, as pumpWith does for
// its message.
uint16_t down(uint16_t scancode) {
    return uint16_t(scancode * 2 + 1);
}

// A game with some firing and flying, then Escape held until the program has ended.
std::string gameScript() {
    Keys keys;
    // The clock starts at 100: Return goes down at 100 and at 160, the gap of 1300 leads to 1460,
    // and the wait to 2960.
    keys.tap("Return").tap("Return", AFTER_PLAY).wait(1500);
    keys.text += std::to_string(keys.time) + " down I\n";
    keys.tap("A", 600, 400).tap("O", 1000).wait(15000);
    keys.text += std::to_string(keys.time) + " up I\n";
    // The release comes 200 ms after the press although the clock moves on by only 60. That keeps
    // the script in time order only because nothing follows it.
    keys.wait(1000).tap("Escape", 60, QUIT_HOLD);
    return keys.text;
}

// Through the boss warning: fire held, and Enter held after Play, which answers every continue
// prompt.
const char* const BOSS_SCRIPT =
    "1000 down Return\n1050 up Return\n2000 down Return\n2000 down I\n190000 down Escape\n";

// A file that cannot be opened gives an empty vector and no error, so it shows up only in what the
// caller checks next.
std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// Replaces any earlier content. The stream is a temporary that closes at the end of the statement,
// so the bytes are in the file before a program is started on it.
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A replay taken apart: its header, its records with the frames shown before each, its footer.
struct Recording {
    // The file as it was read. Changes to the fields below do not reach it, and putTogether does
    // not look at it.
    std::vector<uint8_t> bytes;
    ReplayInfo info;
    std::vector<ReplayRecord> records;
    // Runs parallel to records: entry i counts the frames shown by records 0 to i - 1.
    std::vector<uint32_t> framesBefore;
    // Kept apart from records, so that a test can drop it or make it disagree with them.
    ReplayRecord footer;
};

Recording takeApart(const std::string& path) {
    Recording r;
    r.bytes = readFile(path);
    std::string why;
    ReplaySource source;
    replaySourceOfMemory(r.bytes.data(), r.bytes.size(), &source);
    EXPECT_TRUE(checkReplay(&source, configInRange, replayContentId, &r.info, &why)) << why;
    uint32_t frames = 0;
    ReplayRecord record;
    ReplayReading reading;
    startReading(&source, r.info, &reading);
    while (nextReplayRecord(&reading, &record)) {
        r.records.push_back(record);
        r.framesBefore.push_back(frames);
        frames += showsFrame(record.kind);
    }
    r.footer.value = r.info.frames;
    r.footer.hash = r.info.lastHash;
    r.footer.summary = r.info.summary;
    return r;
}

// Written as the recorder writes them, in the header's version: without a footer, what a
// recording cut off leaves, the pass it was writing not yet in the file.
std::vector<uint8_t> putTogether(const ReplayHeader& header,
                                 const std::vector<ReplayRecord>& records,
                                 const ReplayRecord* footer) {
    std::vector<uint8_t> out;
    ReplayBytes bytes;
    encodeReplayHeader(header, &bytes);
    out.insert(out.end(), bytes.data, bytes.data + bytes.size);
    ReplayPacker packer;
    packer.version = header.version;
    for (const ReplayRecord& record : records) {
        packReplayRecord(&packer, record, &bytes);
        out.insert(out.end(), bytes.data, bytes.data + bytes.size);
    }
    if (footer) {
        packReplayRecord(&packer, *footer, &bytes);
        out.insert(out.end(), bytes.data, bytes.data + bytes.size);
    }
    return out;
}

// Encodes the header, records and footer as they stand now, so edits to them take effect while
// edits to r.bytes are lost. Damage done to the raw bytes must therefore return r.bytes instead.
std::vector<uint8_t> putTogether(const Recording& r) {
    return putTogether(r.info.header, r.records, &r.footer);
}

// The index of the first record that is what is looked for.
size_t firstWhere(const Recording& r, const std::function<bool(const ReplayRecord&)>& is,
                  const std::string& what) {
    for (size_t i = 0; i < r.records.size(); ++i)
        if (is(r.records[i])) return i;
    // Marks the test as failed without stopping it; the caller then carries on with record 0.
    ADD_FAILURE() << "no " << what;
    return 0;
}

// The first pump with this key change, and where the change is among the pump's.
size_t pumpWith(const Recording& r, uint16_t change, int* slot) {
    return firstWhere(
        r,
        [&](const ReplayRecord& record) {
            // Only the first changeCount entries of changes belong to the pump, so the search ends
            // there.
            const uint16_t* end = record.changes + record.changeCount;
            const uint16_t* found = std::find(record.changes, end, change);
            // The slot is written only on a match, which is why callers start it at 0.
            if (record.kind != REPLAY_PUMP || found == end) return false;
            *slot = int(found - record.changes);
            return true;
        },
        "pump changes key " + std::to_string(change / 2));
}

size_t firstOfKind(const Recording& r, ReplayKind kind) {
    return firstWhere(
        r, [&](const ReplayRecord& record) { return record.kind == kind; },
        "record of kind " + std::to_string(int(kind)));
}

// The clock's first answer is where it started; this is its first step.
size_t firstClockStep(const Recording& r) {
    int answers = 0;
    return firstWhere(
        r, [&](const ReplayRecord& record) { return record.kind == REPLAY_TICKS && answers++; },
        "second answer of the clock");
}

// The kind is compared along with the call, so a record of another kind cannot match by what its
// call field happens to hold.
size_t firstMixerCall(const Recording& r, MixerCall call) {
    return firstWhere(
        r,
        [&](const ReplayRecord& record) {
            return record.kind == REPLAY_MIXER && record.call == call;
        },
        "mixer call " + std::to_string(int(call)));
}

// Newlines at the end are dropped first, so "a\nb\n" gives "b". When no newline is left,
// find_last_of returns npos, and adding 1 wraps it to 0, which takes the whole text; an empty text
// gives an empty line.
std::string lastLine(const std::string& text) {
    std::string trimmed = text.substr(0, text.find_last_not_of('\n') + 1);
    return trimmed.substr(trimmed.find_last_of('\n') + 1);
}

std::vector<std::string> hashLines(const ProgramRun& program) {
    return program.linesStartingWith("hash: ");
}

// Records the script with `velmora-dev record` into the scratch directory; the settings file
// the game wrote is removed, so that a replay's own writing would show.
std::string record(ProgramRun& program, const std::string& script, const std::string& name,
                   const std::string& arguments = "", int status = 0) {
    const std::string scriptPath = program.scratch + "/" + name + ".txt";
    const std::string path = program.scratch + "/" + name + ".vrp";
    std::ofstream(scriptPath) << script;
    EXPECT_EQ(program.runDev("record '" + scriptPath + "' '" + path + "' --max-ms " +
                             std::to_string(FOREVER_MS) + " " + arguments),
              status)
        << program.output;
    fs::remove(fs::path(program.directory) / "Velmora.cfg");
    return path;
}

// The tests below expect status 0 for a replay that matches, 1 for one that differs, and 2 for one
// that is refused or incomplete.
int replay(ProgramRun& program, const std::string& path, const std::string& arguments = "") {
    return program.runDev("replay '" + path + "' " + arguments);
}

// The frames a replay shows are those of the run it was recorded from, and it plays to match.
TEST(Replay, ARecordedRunPlaysBackFrameForFrameToMatch) {
    ProgramRun program("replay-match");
    const std::string script = gameScript();
    // The run without recording is the reference. Both the recording and the replay are compared
    // with it, so a recorder that disturbed the game would be told apart from a replay that
    // strays.
    ASSERT_EQ(program.run(script, "--hash-every 1"), 0) << program.output;
    const std::vector<std::string> ran = hashLines(program);
    const std::string path = record(program, script, "game", "--hash-every 1");
    EXPECT_EQ(hashLines(program), ran) << "recording changed the run";

    ASSERT_EQ(replay(program, path, "--hash-every 1"), 0) << program.output;
    EXPECT_EQ(hashLines(program), ran);
    // The hash is the last word of a hash line. With a hash for every frame, the number of lines
    // is also the frame count that the closing line must give.
    const std::string last = ran.back().substr(ran.back().rfind(' ') + 1);
    EXPECT_EQ(lastLine(program.output),
              "replay: frames=" + std::to_string(ran.size()) + " hash=" + last + " match");
    EXPECT_FALSE(fs::exists(fs::path(program.directory) / "Velmora.cfg"))
        << "a replay wrote the settings file";
}

// Settings the session started with come from the replay, not from the machine playing it:
// Hard and the arrow keys, recorded, are what the replay plays with beside other settings.
TEST(Replay, PlaysWithTheSettingsItWasRecordedWithAndLeavesTheFileAlone) {
    ProgramRun program("replay-settings");
    // The fifth byte, index 4, is the difficulty that the recorded header is checked for below.
    const std::vector<int> hardWithArrows = {12, 18, 19, 16, 2, 1, 1};
    program.writeConfig(hardWithArrows);
    Keys keys;
    keys.tap("Return").tap("Return", AFTER_PLAY).tap("Left", 600, 400).wait(2000);
    keys.tap("Escape", 60, QUIT_HOLD);
    const std::string path = record(program, keys.text, "hard");
    EXPECT_EQ(takeApart(path).info.header.settings[4], 2);

    // Written after record, which removes the settings file. Every byte differs from the recorded
    // settings, so the final comparison would notice the replay saving its own over them.
    const std::vector<int> easyWithLetters = {4, 5, 6, 7, 0, 0, 0};
    program.writeConfig(easyWithLetters);
    EXPECT_EQ(replay(program, path), 0) << program.output;
    EXPECT_EQ(lastLine(program.output).substr(lastLine(program.output).rfind(' ')), " match");
    EXPECT_EQ(program.configBytes(), easyWithLetters);
}

// The boss warning lasts as long as its alarm sound: the channel's end, which the mixer reports
// from its own thread, reaches the game at the same point of the replay.
TEST(Replay, AGameThroughTheBossWarningPlaysBackToMatch) {
    ProgramRun program("replay-boss");
    const std::string path = record(program, BOSS_SCRIPT, "boss", "--trace");
    const std::vector<std::string> traced = program.linesStartingWith("trace: ");
    ASSERT_NE(std::find(traced.begin(), traced.end(), "trace: 11417 phase 3"), traced.end())
        << program.output;
    const Recording recording = takeApart(path);
    firstOfKind(recording, REPLAY_CHANNEL_DONE);
    ASSERT_EQ(replay(program, path, "--trace"), 0) << program.output;
    EXPECT_EQ(program.linesStartingWith("trace: "), traced);
    EXPECT_NE(lastLine(program.output).find(" match"), std::string::npos) << program.output;
}

TEST(Replay, TwoGamesInOneSessionPlayBackToMatch) {
    ProgramRun program("replay-two-games");
    Keys keys;
    keys.tap("Return").tap("Return", AFTER_PLAY).tap("A", 600, 400).wait(2000);
    keys.tap("Escape");  // leaves the game; released before the title looks
    keys.wait(500).tap("Return").tap("Return", AFTER_PLAY).tap("D", 600, 400).wait(2000);
    keys.tap("Escape", 60, QUIT_HOLD);
    const std::string path = record(program, keys.text, "two");
    ASSERT_EQ(replay(program, path, "--trace"), 0) << program.output;
    // A match alone does not tell how many games the script started, so they are counted in the
    // replay's own trace.
    int games = 0;
    for (const std::string& line : program.linesStartingWith("trace: "))
        games += line.find(" game-start") != std::string::npos;
    EXPECT_EQ(games, 2) << program.output;
    EXPECT_NE(lastLine(program.output).find(" match"), std::string::npos) << program.output;
}

// However a run ends before its program does, `record` ends as `run` does, with its line and
// status, and its replay is whole and plays to match: the program quits as on the window's close,
// and the quit is in the replay.
TEST(Replay, HoweverARecordedRunEndsItsReplayPlaysToMatchTable) {
    ProgramRun program("replay-endings");
    program.realSecondsLimit = 120;  // a run that never ends fails instead of hanging the suite
    constexpr uint32_t FLY_GAP = 600;
    constexpr uint32_t FLY_HOLD = 400;
    Keys playing;
    playing.tap("Return").tap("Return", AFTER_PLAY).tap("A", FLY_GAP, FLY_HOLD);
    const uint32_t lastEvent = playing.time - FLY_GAP + FLY_HOLD;
    Keys leaving = playing;
    leaving.wait(2000).tap("Escape");  // leaves the game; released before the title looks
    struct Ending {
        const char* name;
        std::string keys;
        std::string arguments;
        int status;
        std::string says;  // the start of a line both print
    };
    const std::string idle = program.scratch + "/idle.txt";
    const Ending endings[] = {
        {"the first game over", leaving.text, "--exit-after-game --trace", 0, "trace: "},
        {"the limit of --max-ms", playing.text, "--max-ms 20000", 2, "run stopped at 200"},
        {"an hour after the script", playing.text, "", 2,
         idle + " ended at " + std::to_string(lastEvent) +
             " ms; an hour later the program still runs"},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        std::ofstream(idle) << ending.keys;
        const std::string path = program.scratch + "/ending.vrp";
        const std::string options = " " + ending.arguments;
        EXPECT_EQ(program.runDev("run '" + idle + "'" + options), ending.status) << program.output;
        const size_t ran = program.linesStartingWith(ending.says).size();
        EXPECT_GE(ran, 1u) << program.output;
        EXPECT_EQ(program.runDev("record '" + idle + "' '" + path + "'" + options), ending.status)
            << program.output;
        EXPECT_EQ(program.linesStartingWith(ending.says).size(), ran) << program.output;
        EXPECT_EQ(replay(program, path), 0) << program.output;
        EXPECT_EQ(lastLine(program.output).substr(lastLine(program.output).rfind(' ')), " match")
            << program.output;
        fs::remove(fs::path(program.directory) / "Velmora.cfg");
    }
}

// A replay changed after it was recorded parts from the game where the change comes in. A
// changed key: firing plays a sound, so the very frame the fire key reaches can no longer be
// the recorded one. A frame recorded otherwise: the checkpoint that holds it, or the footer for
// the last frame.
TEST(Replay, AReplayChangedDiffersAtTheFrameTheChangeReachesTable) {
    ProgramRun program("replay-edited");
    const std::string path = record(program, gameScript(), "game");
    const Recording recording = takeApart(path);
    // A recording this long has at least one checkpoint, which the second edit needs.
    ASSERT_GT(recording.info.frames, REPLAY_CHECKPOINT_FRAMES) << "the game is too short";
    struct Edit {
        const char* name;
        std::function<uint32_t(Recording*)> apply;  // returns the frame that must differ
    };
    const Edit edits[] = {
        {"the fire key pressed is another",
         [](Recording* r) {
             int slot = 0;
             // If 120 frames were shown before this pump, the changed key first shows in frame
             // 121, hence the count plus one.
             const size_t pump = pumpWith(*r, down(KEY_I), &slot);
             r->records[pump].changes[slot] = down(KEY_J);
             return r->framesBefore[pump] + 1;
         }},
        {"a checkpoint's frame",
         [](Recording* r) {
             // One flipped bit is enough to make the hash wrong. The first checkpoint is due after
             // REPLAY_CHECKPOINT_FRAMES frames, so that is the frame reported.
             r->records[firstOfKind(*r, REPLAY_CHECKPOINT)].hash ^= 1;
             return REPLAY_CHECKPOINT_FRAMES;
         }},
        {"the last frame",
         [](Recording* r) {
             // The footer carries the hash of the last frame, so the difference is found only once
             // everything has played.
             r->footer.hash ^= 1;
             return r->info.frames;
         }},
    };
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.name);
        // A fresh copy for each edit, so that the changes do not add up and each one is seen by
        // itself.
        Recording edited = recording;
        const uint32_t expected = edit.apply(&edited);
        const std::string editedPath = program.scratch + "/edited.vrp";
        writeFile(editedPath, putTogether(edited));
        EXPECT_EQ(replay(program, editedPath), 1) << program.output;
        const std::string last = lastLine(program.output);
        EXPECT_EQ(last.substr(last.find(" differs")),
                  " differs at frame " + std::to_string(expected))
            << last;
    }
}

// Returns what the command prints on its standard output, or nothing if it could not be started;
// the exit status is not looked at.
std::string commandOutput(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[256];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pipe) pclose(pipe);
    return out;
}

// The moments of the frames shown, on the recorded clock.
std::vector<uint32_t> presentTimes(const Recording& r) {
    std::vector<uint32_t> times;
    // Ticks records hold steps, not moments, so they are added up: steps of 10 and 17 with a frame
    // after each give the times 10 and 27.
    uint32_t clock = 0;
    for (const ReplayRecord& record : r.records) {
        if (record.kind == REPLAY_TICKS) clock += record.value;
        if (showsFrame(record.kind)) times.push_back(clock);
    }
    return times;
}

// A short session: into a game, a step to the left, and out with Escape.
std::string recordShortSession(ProgramRun& program) {
    Keys keys;
    keys.tap("Return").tap("Return", AFTER_PLAY).tap("A", 600, 400).wait(1000);
    keys.tap("Escape", 60, QUIT_HOLD);
    return record(program, keys.text, "short");
}

// Each frame fills the video, at 60 frames a second, from when it was shown until the next,
// and the last is shown once; the picture is the window's, 640x480. A clip holds only its
// frames, at the same pace.
TEST(Replay, AReplayBecomesAVideoOfTheWindowAtItsPace) {
    ProgramRun program("replay-video");
    const std::string path = recordShortSession(program);
    const std::string video = program.scratch + "/short.mp4";

    ASSERT_EQ(program.runDev("replay '" + path + "' --video '" + video + "'", "PATH=/nonexistent"),
              2);
    EXPECT_EQ(program.output,
              "replay: --video needs the ffmpeg program: install the Debian package ffmpeg "
              "(apt-get install ffmpeg)\n");
    EXPECT_FALSE(fs::exists(video));
    if (system("command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "ffmpeg is not installed";

    const std::vector<uint32_t> times = presentTimes(takeApart(path));
    // The whole replay, and a clip of frames 60 to 120 (--to stops the playback there).
    struct Clip {
        std::string range;
        uint32_t first, last;  // frames, from 1
        std::string ends;
    };
    for (const Clip& clip : {Clip{"", 1, uint32_t(times.size()), " match"},
                             Clip{"--from 60 --to 0:02", 60, 120, " stopped"}}) {
        SCOPED_TRACE(clip.range);
        ASSERT_EQ(replay(program, path, clip.range + " --video '" + video + "'"), 0)
            << program.output;
        EXPECT_EQ(lastLine(program.output).substr(lastLine(program.output).rfind(' ')), clip.ends);
        const uint32_t expected =
            (uint64_t(times[clip.last - 1] - times[clip.first - 1]) * 60 + 500) / 1000 + 1;
        EXPECT_EQ(commandOutput("ffprobe -v error -select_streams v:0 -count_frames -show_entries "
                                "stream=width,height,nb_read_frames -of csv=p=0 '" +
                                video + "'"),
                  "640,480," + std::to_string(expected) + "\n");
    }
}

// A video that cannot be written is refused before the playback, with a line saying why, and
// the trial leaves nothing behind.
TEST(Replay, AVideoThatCannotBeWrittenIsRefusedBeforeThePlaybackTable) {
    if (system("command -v ffmpeg >/dev/null") != 0) GTEST_SKIP() << "ffmpeg is not installed";
    ProgramRun program("replay-video-refused");
    Keys keys;
    keys.tap("Return").tap("Escape", 60, QUIT_HOLD);
    const std::string path = record(program, keys.text, "title");
    const std::string directory = program.scratch + "/a_directory.mp4";
    fs::create_directory(directory);
    const std::string missing = program.scratch + "/no/such/dir/out.mp4";
    const std::string unknown = program.scratch + "/out.unknown";
    struct Case {
        std::string video, says;
    };
    for (const Case& c :
         {Case{missing, missing + " cannot be written: No such file or directory"},
          Case{directory, directory + " cannot be written: Is a directory"},
          Case{unknown, "ffmpeg cannot write the video " + unknown +
                            ": Unable to find a suitable output format for '" + unknown + "'"}}) {
        SCOPED_TRACE(c.video);
        const size_t entries = std::distance(fs::directory_iterator(program.scratch), {});
        EXPECT_EQ(replay(program, path, "--video '" + c.video + "'"), 2);
        EXPECT_EQ(program.output, "replay: " + c.says + "\n");
        EXPECT_EQ(size_t(std::distance(fs::directory_iterator(program.scratch), {})), entries);
    }
}

// Every damaged replay is refused with one line naming the file, before anything else
// happens; the real game, with no display, would otherwise end with 1 for the window it could
// not open. A replay that stops short, as an interrupted recording does, plays up to there.
struct Damage {
    // Also the name of the file that is written, so it must be unique and fit for a path.
    const char* name;
    // Takes the recording by value, so each damage works on a copy of its own and the next starts
    // from the intact one.
    std::function<std::vector<uint8_t>(Recording)> make;
    const char* says;  // after the file's name; for a replay that plays, after "incomplete: "
    // True for a replay that plays up to its cut and then ends with status 2; the others are
    // refused before anything plays.
    bool plays = false;
};

std::vector<uint8_t> text(const std::string& s) {
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The replay's header, then these bytes of a body.
std::vector<uint8_t> afterHeader(const Recording& r, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> bytes = putTogether(r.info.header, {}, nullptr);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

std::vector<Damage> damages() {
    return {
        {"not_a_replay", [](Recording) { return text("Velmora.cfg\n"); }, "is not a replay"},
        {"empty", [](Recording) { return text(""); }, "is cut short in the header"},
        {"cut_in_header",
         [](Recording r) { return std::vector<uint8_t>(r.bytes.begin(), r.bytes.begin() + 20); },
         "is cut short in the header"},
        {"other_version",
         [](Recording r) {
             r.bytes[REPLAY_VERSION_AT] = 3;
             return r.bytes;
         },
         "is a replay of format version 3; this game plays versions 1 and 2"},
        {"other_game",
         [](Recording r) {
             r.bytes[REPLAY_CONTENT_ID_AT] ^= 1;
             return r.bytes;
         },
         "was recorded with another game (its content differs)"},
        {"settings_out_of_range",
         [](Recording r) {
             r.info.header.settings[4] = 3;
             return putTogether(r);
         },
         "has settings out of range"},
        {"cut_in_body",
         [](Recording r) {
             r.records.resize(r.records.size() / 2);
             return putTogether(r.info.header, r.records, nullptr);
         },
         "is cut short in the body", true},
        {"cut_in_a_record",
         [](Recording r) {
             r.records.resize(firstOfKind(r, REPLAY_CHECKPOINT) + 1);
             std::vector<uint8_t> cut = putTogether(r.info.header, r.records, nullptr);
             cut.resize(cut.size() - 3);
             return cut;
         },
         "is cut short in the body", true},
        {"cut_in_footer",
         [](Recording r) {
             r.bytes.resize(r.bytes.size() - 4);
             return r.bytes;
         },
         "is cut short in the footer", true},
        {"longer_than_footer",
         [](Recording r) {
             ReplayRecord present;
             present.kind = REPLAY_PRESENT;
             r.records.push_back(present);
             return putTogether(r);
         },
         "has more frames"},
        {"shorter_than_footer",
         [](Recording r) {
             ++r.footer.value;
             return putTogether(r);
         },
         "has fewer frames"},
        {"bytes_after_footer",
         [](Recording r) {
             r.bytes.push_back(REPLAY_PRESENT);
             return r.bytes;
         },
         "has bytes after its footer"},
        {"unknown_record",
         [](Recording r) {
             std::vector<uint8_t> bytes = putTogether(r);
             bytes.insert(bytes.begin() + REPLAY_HEADER_SIZE, 0x40);
             return bytes;
         },
         "has an unknown record (kind 64) at byte"},
        {"key_out_of_range",
         [](Recording r) {
             int slot = 0;
             r.records[pumpWith(r, down(KEY_I), &slot)].changes[slot] = down(KEY_COUNT);
             return putTogether(r);
         },
         "has a key out of range at byte"},
        {"request_out_of_range",
         [](Recording r) {
             r.records[firstOfKind(r, REPLAY_PUMP)].value = 8;
             return putTogether(r);
         },
         "has a request out of range at byte"},
        {"channel_out_of_range",
         [](Recording r) {
             ReplayRecord done;
             done.kind = REPLAY_CHANNEL_DONE;
             done.value = MIXER_CHANNELS;
             r.records.insert(r.records.begin() + 3, done);
             return putTogether(r);
         },
         "has a channel out of range at byte"},
        {"mixer_answer_out_of_range",
         [](Recording r) {
             r.records[firstMixerCall(r, MIX_PLAY_CHUNK)].answer = MIXER_CHANNELS;
             return putTogether(r);
         },
         "has a mixer answer out of range at byte"},
        {"unknown_mixer_call",
         [](Recording r) {
             r.records[firstMixerCall(r, MIX_PLAY_CHUNK)].call = MIX_CALL_COUNT;
             return putTogether(r);
         },
         "has an unknown mixer call at byte"},
        {"number_in_a_longer_form",
         [](Recording r) {
             std::vector<uint8_t> bytes = putTogether(r.info.header, {}, nullptr);
             const uint8_t ticksOfZero[] = {REPLAY_TICKS, 0x80, 0x00};
             bytes.insert(bytes.end(), ticksOfZero, ticksOfZero + sizeof ticksOfZero);
             return bytes;
         },
         "has a number out of range at byte"},
        {"clock_jumps_an_hour",
         [](Recording r) {
             r.records[firstClockStep(r)].value = FOREVER_MS;
             return putTogether(r);
         },
         "has a clock step out of range at byte"},
        {"clock_goes_back",
         [](Recording r) {
             r.records[firstClockStep(r)].value = UINT32_MAX;
             return putTogether(r);
         },
         "has a clock step out of range at byte"},
        {"checkpoint_out_of_place",
         [](Recording r) {
             r.records[firstOfKind(r, REPLAY_PRESENT)].kind = REPLAY_CHECKPOINT;
             return putTogether(r);
         },
         "has a checkpoint out of place at byte"},
        {"footer_without_summary",
         [](Recording r) {
             r.bytes.resize(r.bytes.size() - REPLAY_SUMMARY_BYTES);
             return r.bytes;
         },
         "is cut short in the footer", true},
        {"game_start_too_long",
         [](Recording r) {
             return afterHeader(r, {REPLAY_GAME_START, 0x81, 0x08});  // 1025 bytes
         },
         "has a game start too long at byte 33"},
        {"second_game_start",
         [](Recording r) {
             ReplayRecord start;
             start.kind = REPLAY_GAME_START;
             start.blobSize = 3;
             memset(start.blob, 7, start.blobSize);
             r.records.insert(r.records.begin() + 2, {start, start});
             return putTogether(r);
         },
         "has a second game start at byte"},
        // Passes of a pump with no change; as the last one, such a pass is counted, never named.
        {"pass_never_written",
         [](Recording r) {
             return afterHeader(r, {REPLAY_PUMP, 0, 0, REPLAY_PASS + 1});
         },
         "names a pass never written at byte 36"},
        {"count_of_no_pass",
         [](Recording r) {
             return afterHeader(r, {REPLAY_AGAIN, 1});
         },
         "names a pass never written at byte 33"},
        {"pass_written_out_again",
         [](Recording r) {
             return afterHeader(r, {REPLAY_PUMP, 0, 0, REPLAY_MUSIC_DONE, REPLAY_PUMP, 0, 0,
                                    REPLAY_MUSIC_DONE, REPLAY_PUMP, 1, 0});
         },
         "has a pass not written as the game writes it at byte 37"},
        {"pass_named_where_counted",
         [](Recording r) {
             return afterHeader(r, {REPLAY_PUMP, 0, 0, REPLAY_PASS});
         },
         "has a pass not written as the game writes it at byte 36"},
        {"count_after_a_short_count",
         [](Recording r) {
             return afterHeader(r, {REPLAY_PUMP, 0, 0, REPLAY_AGAIN, 1, REPLAY_AGAIN, 1});
         },
         "has a pass not written as the game writes it at byte 38"},
        {"record_after_a_name",
         [](Recording r) {
             return afterHeader(r, {REPLAY_PUMP, 0, 0, REPLAY_PRESENT, REPLAY_PUMP, 0, 0,
                                    REPLAY_PASS, REPLAY_PRESENT});
         },
         "has a pass not written as the game writes it at byte 41"},
        // Frame 600 comes in the fifth count of a pass that shows a frame: where the count is.
        {"checkpoint_out_of_place_in_a_count",
         [](Recording r) {
             const uint8_t count = REPLAY_AGAIN_MAX;
             return afterHeader(
                 r, {REPLAY_PUMP, 0, 0, REPLAY_PRESENT, REPLAY_AGAIN, count, REPLAY_AGAIN, count,
                     REPLAY_AGAIN, count, REPLAY_AGAIN, count, REPLAY_AGAIN, count});
         },
         "has a checkpoint out of place at byte 45"},
    };
}

TEST(Replay, DamagedFilesAreRefusedWithTheirLineAndStatus2Table) {
    ProgramRun program("replay-damaged");
    const std::string path = record(program, gameScript(), "game");
    const Recording recording = takeApart(path);
    // Most damages are encoded by putTogether. If it did not give back the game's own bytes, a
    // file could be refused for the way it was written and not for its damage.
    ASSERT_EQ(recording.bytes, putTogether(recording)) << "the test's writing is not the game's";

    struct Named {
        std::string path, says;
        bool plays;
    };
    std::vector<Named> files;
    for (const Damage& damage : damages()) {
        const std::string file = program.scratch + "/" + damage.name + ".vrp";
        writeFile(file, damage.make(recording));
        files.push_back({file, damage.says, damage.plays});
    }
    const std::string directory = program.scratch + "/a_directory.vrp";
    fs::create_directory(directory);
    const std::string large = program.scratch + "/too_large.vrp";
    writeFile(large, recording.bytes);
    // The file begins with a whole, valid recording and is one byte over the limit, so only its
    // size can be the reason for the refusal. Growing it this way writes no data.
    fs::resize_file(large, REPLAY_MAX_BYTES + 1);
    files.push_back(
        {program.scratch + "/missing.vrp", "cannot be read: No such file or directory", false});
    files.push_back({directory, "is not a regular file", false});
    files.push_back({large, "is larger than any replay (256 MiB)", false});

    for (const Named& file : files) {
        SCOPED_TRACE(file.path);
        EXPECT_EQ(replay(program, file.path), 2) << program.output;
        if (file.plays) {
            EXPECT_EQ(lastLine(program.output).substr(lastLine(program.output).find(" incomplete")),
                      " incomplete: " + file.path + " " + file.says);
            // Just the closing line; a second one would mean that the cut was reported twice.
            EXPECT_EQ(program.linesStartingWith("replay: ").size(), 1u) << program.output;
            EXPECT_NE(program.output.find("Bleh 5"), std::string::npos) << "nothing played";
        } else {
            // Searching backwards from position 0 can only match at the very start, so this tests
            // a prefix. The rest of the line is left open because some messages go on with a byte
            // position.
            EXPECT_EQ(program.output.rfind("velmora-dev: " + file.path + " " + file.says, 0), 0u)
                << program.output;
            // The first newline is also the last character, so the output is a single line. The
            // check before it has already ruled out an empty output.
            EXPECT_EQ(program.output.find('\n'), program.output.size() - 1) << program.output;
            EXPECT_EQ(program.runGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                                      "--replay '" + file.path + "'"),
                      2)
                << program.output;
            EXPECT_EQ(program.output.rfind("velmora: " + file.path + " " + file.says, 0), 0u)
                << program.output;
            EXPECT_EQ(program.output.find('\n'), program.output.size() - 1) << program.output;
        }
        EXPECT_FALSE(fs::exists(fs::path(program.directory) / "Velmora.cfg"));
    }
}

// A version 1 replay made today, every record written out, plays as its version 2 twin does:
// the same frames to the same hash, to match; the compact one is a fraction of its size.
TEST(Replay, AVersion1ReplayPlaysToMatchAsItsVersion2TwinDoes) {
    ProgramRun program("replay-version-1");
    const std::string path = recordShortSession(program);
    Recording plain = takeApart(path);
    plain.info.header.version = REPLAY_FIRST_VERSION;
    const std::string old = program.scratch + "/plain.vrp";
    writeFile(old, putTogether(plain));
    ASSERT_EQ(replay(program, path), 0) << program.output;
    const std::string compact = lastLine(program.output);
    EXPECT_NE(compact.find(" match"), std::string::npos) << compact;
    ASSERT_EQ(replay(program, old), 0) << program.output;
    EXPECT_EQ(lastLine(program.output), compact);
    EXPECT_EQ(takeApart(old).records.size(), plain.records.size());
    EXPECT_LT(fs::file_size(path) * 2, fs::file_size(old));
}

// A list of replays reads only the header and the footer: what the recording says of its game,
// as it ended; a file without a whole footer of version 2 has no summary to give.
TEST(Replay, TheSummaryIsReadFromTheFooterAloneTable) {
    ProgramRun program("replay-summary");
    const int64_t before = time(nullptr);
    const std::string path = record(program, gameScript(), "game");
    const int64_t after = time(nullptr);
    const Recording recording = takeApart(path);
    ReplayHeader header;
    uint32_t frames = 0;
    ReplaySummary summary;
    std::string why;
    ASSERT_TRUE(readReplaySummary(path.c_str(), &header, &frames, &summary, &why)) << why;
    EXPECT_EQ(header.contentId, recording.info.header.contentId);
    EXPECT_EQ(frames, recording.info.frames);
    EXPECT_GE(summary.date, before);
    EXPECT_LE(summary.date, after);
    EXPECT_EQ(summary.difficulty, recording.info.header.settings[4]);
    EXPECT_GT(summary.score, 0u);
    EXPECT_EQ(summary.chapter, 1);
    EXPECT_EQ(recording.info.summary.score, summary.score) << "the check reads another summary";

    Recording plain = recording;
    plain.info.header.version = REPLAY_FIRST_VERSION;
    std::vector<uint8_t> cut = recording.bytes;
    cut.pop_back();
    std::vector<uint8_t> later = recording.bytes;
    later[REPLAY_VERSION_AT] = 3;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string says;
    };
    for (const Case& c :
         {Case{"version_1", putTogether(plain), "has no summary (format version 1)"},
          Case{"cut", cut, "is cut short (it has no footer)"},
          Case{"header_only", putTogether(recording.info.header, {}, nullptr),
               "is cut short (it has no footer)"},
          Case{"later_version", later,
               "is a replay of format version 3; this game plays versions 1 and 2"},
          Case{"not_a_replay", text("Velmora.cfg\n"), "is not a replay"}}) {
        SCOPED_TRACE(c.name);
        const std::string file = program.scratch + "/" + c.name + ".vrp";
        writeFile(file, c.bytes);
        EXPECT_FALSE(readReplaySummary(file.c_str(), &header, &frames, &summary, &why));
        EXPECT_EQ(why, c.says);
    }
    EXPECT_FALSE(readReplaySummary(program.scratch.c_str(), &header, &frames, &summary, &why));
    EXPECT_EQ(why, "is not a regular file");
}

// The passes the writer names and counts, and what the reader gives back from them: the very
// records written, in order. A pass is a pump, a clock step that tells it from the others, and
// a wait; 'L' is one too long to keep.
TEST(Replay, UnchangedPassesAreWrittenCompactlyAndReadBackAsTheyWereTable) {
    const auto passOf = [](char name) {
        std::vector<ReplayRecord> records(3);
        records[0].kind = REPLAY_PUMP;
        records[1].kind = REPLAY_TICKS;
        records[1].value = name == 'L' ? 1 : uint32_t(name - 'a' + 1);
        records[2].kind = REPLAY_DELAY;
        records[2].value = IDLE_PASS_MS;
        if (name != 'L') return records;
        ReplayRecord playing;
        playing.kind = REPLAY_MIXER;
        playing.call = MIX_PLAYING;
        records.insert(records.end(), REPLAY_KEPT_PASS_BYTES, playing);
        return records;
    };
    const auto written = [](char name) {
        return std::vector<uint8_t>{
            REPLAY_PUMP,          0, 0, REPLAY_TICKS, uint8_t(name - 'a' + 1), REPLAY_DELAY,
            uint8_t(IDLE_PASS_MS)};
    };
    std::vector<uint8_t> writtenLong = written('a');
    for (size_t i = 0; i < REPLAY_KEPT_PASS_BYTES; ++i)
        writtenLong.insert(writtenLong.end(), {REPLAY_MIXER, MIX_PLAYING, 0});
    const uint8_t again = REPLAY_AGAIN;
    const uint8_t named = REPLAY_PASS;
    struct Case {
        std::string passes;
        std::vector<std::vector<uint8_t>> body;
    };
    const Case cases[] = {
        {"aaa", {written('a'), {again, 2}}},
        {"abab", {written('a'), written('b'), {named + 0, named + 1}}},
        {std::string(REPLAY_AGAIN_MAX + 2, 'a'),
         {written('a'), {again, REPLAY_AGAIN_MAX, again, 1}}},
        {"aba", {written('a'), written('b'), {named + 0}}},
        // After a pass too long to keep, the last kept is named: there is no last to count.
        {"aLa", {written('a'), writtenLong, {named + 0}}},
        // Nine others since: the first is no longer kept.
        {"abcdefghia",
         {written('a'), written('b'), written('c'), written('d'), written('e'), written('f'),
          written('g'), written('h'), written('i'), written('a')}},
    };
    ReplayHeader header;
    const uint8_t defaults[REPLAY_SETTINGS_SIZE] = {12, 18, 19, 16, 1, 0, 1};
    memcpy(header.settings, defaults, sizeof defaults);
    header.contentId = replayContentId(header.settings);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.passes);
        std::vector<ReplayRecord> records;
        for (char name : c.passes) {
            const std::vector<ReplayRecord> pass = passOf(name);
            records.insert(records.end(), pass.begin(), pass.end());
        }
        ReplayRecord footer;
        const std::vector<uint8_t> bytes = putTogether(header, records, &footer);
        std::vector<uint8_t> body;
        for (const std::vector<uint8_t>& part : c.body)
            body.insert(body.end(), part.begin(), part.end());
        EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + REPLAY_HEADER_SIZE,
                                       bytes.end() - REPLAY_FOOTER_BYTES),
                  body);

        ReplaySource source;
        replaySourceOfMemory(bytes.data(), bytes.size(), &source);
        ReplayInfo info;
        std::string why;
        ASSERT_TRUE(checkReplay(&source, configInRange, replayContentId, &info, &why)) << why;
        ReplayReading reading;
        startReading(&source, info, &reading);
        ReplayRecord record;
        for (const ReplayRecord& expected : records) {
            ASSERT_TRUE(nextReplayRecord(&reading, &record));
            EXPECT_EQ(record.kind, expected.kind);
            if (record.kind == REPLAY_MIXER)
                EXPECT_EQ(record.call, expected.call);
            else
                EXPECT_EQ(record.value, expected.value);
        }
        EXPECT_FALSE(nextReplayRecord(&reading, &record));
    }
}

// A recording whose disk fills keeps what it wrote before: a replay cut short, which plays
// the very frames of the start of the run and says it is incomplete; the recording says it
// stopped early and ends with status 2.
TEST(Replay, ARecordingThatCannotGoOnLeavesAReplayOfItsStart) {
    ProgramRun program("replay-disk-full");
    const std::string script = gameScript();
    ASSERT_EQ(program.run(script, "--hash-every 1"), 0) << program.output;
    const std::vector<std::string> ran = hashLines(program);
    constexpr long FULL_AT = 2000;
    program.fileSizeLimit = FULL_AT;
    const std::string path = record(program, script, "full", "", 2);
    program.fileSizeLimit = -1;
    EXPECT_EQ(program.linesStartingWith("The recording in " + path + " stopped early: ").size(), 1u)
        << program.output;
    EXPECT_LE(fs::file_size(path), size_t(FULL_AT));

    EXPECT_EQ(replay(program, path, "--hash-every 1"), 2) << program.output;
    const std::vector<std::string> played = hashLines(program);
    ASSERT_FALSE(played.empty());
    ASSERT_LT(played.size(), ran.size());
    EXPECT_TRUE(std::equal(played.begin(), played.end(), ran.begin()));
    EXPECT_EQ(lastLine(program.output).substr(lastLine(program.output).find(" incomplete")),
              " incomplete: " + path + " is cut short in the body");
}

// The recorder on the headless backend, into a replay that may hold only a little more than
// what a session's ending takes; the pumps of a game that reads the keyboard and the clock.
class LargestRecording : public ::testing::Test {
protected:
    ProgramRun program{"replay-largest"};
    std::string path = program.scratch + "/largest.vrp";
    ReplayFile file;
    static constexpr size_t ROOM = 4096;

    void SetUp() override {
        std::string why;
        ASSERT_TRUE(openReplayFile(&file, path.c_str(), &why)) << why;
        file.maxBytes = REPLAY_ENDING_BYTES + ROOM;
        ReplayHeader header;
        const uint8_t defaults[REPLAY_SETTINGS_SIZE] = {12, 18, 19, 16, 1, 0, 1};
        memcpy(header.settings, defaults, sizeof defaults);
        header.contentId = replayContentId(header.settings);
        ASSERT_TRUE(startReplayFile(&file, header));
        selectBackend(BACKEND_HEADLESS);
        headlessReset();
        startRecording(BACKEND_HEADLESS, &file);
        testing::internal::CaptureStdout();
        capturing = true;
    }
    void TearDown() override {
        if (capturing) said();
        headlessReset();
    }
    // A pass of a game that reads the clock, waits and pumps; it waits otherwise than the last
    // few passes did, so that each is written out and takes its bytes.
    uint32_t playPass(size_t pass) {
        constexpr size_t WAITS = REPLAY_KEPT_PASSES + 1;
        backend().ticks();
        backend().delay(uint32_t(pass % WAITS + 1));
        return backend().pump();
    }
    // Pumps until the game is asked to quit; false if it never is.
    bool playUntilQuit() {
        for (size_t pass = 0; pass < file.maxBytes; ++pass)
            if (playPass(pass) & REQUEST_QUIT) return true;
        return false;
    }
    std::string said() {
        capturing = false;
        return testing::internal::GetCapturedStdout();
    }

private:
    bool capturing = false;
};

// At its largest size the replay asks the game to quit, once with a line, and a game that does
// ends a replay that is whole and within what the reader takes.
TEST_F(LargestRecording, AsksTheGameToQuitAndEndsWhole) {
    ASSERT_TRUE(playUntilQuit());
    EXPECT_TRUE(backend().pump() & REQUEST_QUIT);
    EXPECT_TRUE(finishRecording(ReplaySummary()));
    EXPECT_EQ(said(), "The recording in " + path + " has reached the largest size of a replay (" +
                          std::to_string(file.maxBytes) + " bytes): the game ends here\n");
    EXPECT_LE(fs::file_size(path), file.maxBytes);
    EXPECT_GT(fs::file_size(path), ROOM);
    const Recording recording = takeApart(path);
    EXPECT_TRUE(recording.info.complete);
    EXPECT_EQ(recording.records.back().value, uint32_t(REQUEST_QUIT));
}

// A game that plays on regardless is cut off before the file outgrows the reader's limit: a
// replay cut short, which the reader takes as such.
TEST_F(LargestRecording, AGameThatPlaysOnIsCutOffWithinTheLimit) {
    ASSERT_TRUE(playUntilQuit());
    for (size_t pass = 0; pass < REPLAY_ENDING_BYTES; ++pass) playPass(pass);
    EXPECT_FALSE(finishRecording(ReplaySummary()));
    EXPECT_EQ(file.error, EFBIG);
    EXPECT_LE(fs::file_size(path), file.maxBytes - REPLAY_FOOTER_BYTES);
    const Recording recording = takeApart(path);
    EXPECT_FALSE(recording.info.complete);
}

// A game stopped for an hour (Ctrl-Z, a suspended machine) between two pumps is given no more
// of it than a replay's clock may move, so that its replay plays rather than being refused.
TEST_F(LargestRecording, AClockThatJumpsIsGivenAtMostAReplaysStep) {
    file.maxBytes = REPLAY_MAX_BYTES;
    const uint32_t started = backend().ticks();
    backend().pump();
    headlessClockTo(started + 3600 * 1000);
    EXPECT_EQ(backend().ticks(), started + REPLAY_MAX_CLOCK_GAP_MS);
    EXPECT_EQ(backend().ticks(), started + REPLAY_MAX_CLOCK_GAP_MS) << "the gap is between pumps";
    backend().pump();
    headlessClockTo(started + 3600 * 1000 + 16);
    EXPECT_EQ(backend().ticks(), started + REPLAY_MAX_CLOCK_GAP_MS + 16);
    EXPECT_TRUE(finishRecording(ReplaySummary()));
    said();
    EXPECT_TRUE(takeApart(path).info.complete);
}

// A recording that cannot be written is refused before the game starts: no window, no
// settings file. A pipe that nobody reads is refused rather than waited for, and a file that is
// not a replay, the settings file of another game say, is left as it is.
TEST(Replay, ARecordingThatCannotBeWrittenIsRefusedAtOnce) {
    ProgramRun program("replay-unwritable");
    struct Case {
        std::string path, says;
    };
    const std::string pipe = program.scratch + "/nobody_reads";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::string notes = program.scratch + "/notes.cfg";
    const std::vector<uint8_t> noted = text("not a replay\n");
    writeFile(notes, noted);
    for (const Case& c : {Case{program.scratch + "/no/such/dir.vrp",
                               "cannot be written: No such file or directory"},
                          Case{program.scratch, "cannot be written: Is a directory"},
                          Case{pipe, "cannot be written: No such device or address"},
                          Case{"/dev/full", "cannot be written: No space left on device"},
                          Case{notes, "is not a replay: it is left as it is"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(program.runGame("-u DISPLAY -u WAYLAND_DISPLAY SDL_AUDIODRIVER=dummy",
                                  "--record '" + c.path + "'"),
                  2);
        EXPECT_EQ(program.output, "velmora: " + c.path + " " + c.says + "\n");
        EXPECT_FALSE(fs::exists(fs::path(program.directory) / "Velmora.cfg"));
    }
    EXPECT_EQ(readFile(notes), noted);
}

// `record` over the player's settings file leaves it as it was.
TEST(Replay, ARecordingNeverReplacesTheSettingsFile) {
    ProgramRun program("replay-over-settings");
    const std::vector<int> settings = {12, 18, 19, 16, 2, 1, 1};
    program.writeConfig(settings);
    std::ofstream(program.scratch + "/script.txt") << "100 quit\n";
    EXPECT_EQ(program.runDev("record '" + program.scratch + "/script.txt' Velmora.cfg"), 2);
    EXPECT_EQ(program.output, "velmora-dev: Velmora.cfg is not a replay: it is left as it is\n");
    EXPECT_EQ(program.configBytes(), settings);
    EXPECT_EQ(program.directoryEntries(), (std::vector<std::string>{"Velmora.cfg", "sfx"}));
}

// An old replay, even one cut short, is replaced, through a link it is reached by and with the
// permissions it had, but only once the new recording has started: one that cannot start (its
// header does not fit on the disk) leaves the old replay whole and nothing beside it.
TEST(Replay, AnOldReplayIsReplacedOnlyOnceTheNewRecordingHasStarted) {
    ProgramRun program("replay-over-replay");
    Keys keys;
    keys.tap("Return").tap("Escape", 60, QUIT_HOLD);
    const std::string path = record(program, keys.text, "old");
    const std::vector<uint8_t> old = readFile(path);
    const std::string link = program.scratch + "/link.vrp";
    fs::create_symlink(path, link);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    const std::string script = program.scratch + "/new.txt";
    std::ofstream(script) << gameScript();
    const std::string recordNew = "record '" + script + "' ";
    const auto scratchEntries = [&] {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(program.scratch))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    };
    const std::vector<std::string> before = scratchEntries();

    constexpr long HEADER_DOES_NOT_FIT = 10;
    program.fileSizeLimit = HEADER_DOES_NOT_FIT;
    EXPECT_EQ(program.runDev(recordNew + "'" + link + "'"), 2);
    program.fileSizeLimit = -1;
    EXPECT_EQ(program.output, "velmora-dev: " + link + " cannot be written: File too large\n");
    EXPECT_EQ(readFile(path), old);
    EXPECT_EQ(scratchEntries(), before);

    EXPECT_EQ(program.runDev(recordNew + "'" + link + "'"), 0) << program.output;
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(readFile(path), old);
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(scratchEntries(), before);
    EXPECT_EQ(replay(program, path), 0) << program.output;

    const std::string cut = program.scratch + "/cut.vrp";
    writeFile(cut, std::vector<uint8_t>(old.begin(), old.begin() + REPLAY_MAGIC_SIZE - 1));
    EXPECT_EQ(program.runDev(recordNew + "'" + cut + "'"), 0) << program.output;
    EXPECT_EQ(replay(program, cut), 0) << program.output;
}

// The largest resident size of any program this test has run so far, in KiB.
long childrenPeakKiB() {
    struct rusage usage = {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// A replay is read a buffer at a time, once to check it and once as it plays: a large one takes
// no more memory than a short one, whether its start is refused or it plays to its end.
TEST(Replay, ALargeReplayIsReadInLittleMemoryTable) {
    ProgramRun program("replay-large");
    const std::string path = recordShortSession(program);
    ASSERT_EQ(replay(program, path), 0) << program.output;
    constexpr size_t LARGE = size_t(32) << 20;
    constexpr long SPARE_KIB = 16 << 10;  // far less than the file
    const long shortPeak = childrenPeakKiB();

    const Recording recording = takeApart(path);
    const std::string plays = program.scratch + "/plays.vrp";
    {
        // The music's end, a byte, again and again after the first call, before the game has
        // hooked the music: it hears nothing of it. The first pass, the start-up's, is too long
        // to be kept, so the bytes only lengthen it. Written a piece at a time: a run's resident
        // size counts this process's until it starts.
        std::ofstream file(plays, std::ios::binary);
        ReplayBytes first;
        encodeReplayRecord(recording.records[0], REPLAY_VERSION, &first);
        const std::streamsize split = std::streamsize(REPLAY_HEADER_SIZE + first.size);
        const char* bytes = reinterpret_cast<const char*>(recording.bytes.data());
        file.write(bytes, split);
        const std::vector<char> done(REPLAY_READ_CHUNK, char(REPLAY_MUSIC_DONE));
        for (size_t written = 0; written < LARGE; written += done.size())
            file.write(done.data(), std::streamsize(done.size()));
        file.write(bytes + split, std::streamsize(recording.bytes.size()) - split);
    }
    const std::string refused = program.scratch + "/refused.vrp";
    writeFile(refused, putTogether(recording.info.header, {}, nullptr));
    fs::resize_file(refused, REPLAY_MAX_BYTES);  // zeros: records of no kind

    struct Case {
        std::string path;
        int status;
        std::string ends;
    };
    for (const Case& c : {Case{plays, 0, " match"},
                          Case{refused, 2, " has an unknown record (kind 0) at byte 33"}}) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(replay(program, c.path), c.status) << program.output;
        const std::string last = lastLine(program.output);
        EXPECT_EQ(last.substr(last.size() - std::min(last.size(), c.ends.size())), c.ends);
        EXPECT_LT(childrenPeakKiB(), shortPeak + SPARE_KIB);
    }
}

// Plays a replay in this process as the window plays one, paced, with the headless backend for
// the display and the player's keys; sfx/ is where the program runs.
struct PlayedHere {
    int status;
    std::string last;
    std::string printed;
};

PlayedHere playHere(const ProgramRun& program, const std::string& path,
                    const std::vector<KeyEvent>& keys, ClockListener listener = nullptr,
                    FrameSink sink = nullptr, uint32_t from = 0) {
    const fs::path was = fs::current_path();
    fs::current_path(program.directory);
    headlessReset();
    headlessMixerReset();
    headlessSetScript(keys.data(), int(keys.size()));
    headlessSetClockListener(listener);
    headlessSetFrameSink(sink, nullptr);
    srand(1);  // as a program starts, so that every run here draws what the recording drew
    testing::internal::CaptureStdout();
    const int status = replaySession("velmora", path.c_str(), BACKEND_HEADLESS, true, from);
    const std::string printed = testing::internal::GetCapturedStdout();
    headlessReset();
    // The next run's sound player opens the mixer again, as its replay holds.
    delete Level::soundSystem;
    Level::soundSystem = nullptr;
    fs::current_path(was);
    return {status, lastLine(printed), printed};
}

// Escape stops a playback: "stopped" when nothing has differed up to there, but a difference
// already found is what the playback says, with its status.
TEST(Replay, APlaybackStoppedByThePlayerSaysWhetherItDifferedTable) {
    ProgramRun program("replay-stopped");
    const std::string path = record(program, gameScript(), "game");
    const Recording recording = takeApart(path);
    const std::vector<uint32_t> times = presentTimes(recording);
    ASSERT_GT(times.size(), REPLAY_CHECKPOINT_FRAMES + 60) << "the game is too short";
    const std::vector<KeyEvent> escape = {{times[REPLAY_CHECKPOINT_FRAMES + 60], KEY_ESCAPE, true}};

    Recording edited = recording;
    edited.records[firstOfKind(edited, REPLAY_CHECKPOINT)].hash ^= 1;
    const std::string differs = program.scratch + "/differs.vrp";
    writeFile(differs, putTogether(edited));
    struct Case {
        std::string path;
        int status;
        std::string ends;
    };
    for (const Case& c :
         {Case{path, 0, " stopped"},
          Case{differs, 1, " differs at frame " + std::to_string(REPLAY_CHECKPOINT_FRAMES)}}) {
        SCOPED_TRACE(c.path);
        const PlayedHere played = playHere(program, c.path, escape);
        EXPECT_EQ(played.status, c.status) << played.last;
        EXPECT_EQ(played.last.substr(played.last.find(' ', played.last.find("hash="))), c.ends);
    }
}

// What a file changed under a playback becomes, once the playback has read its start.
std::string G_changed;
void (*G_change)(const std::string& path) = nullptr;
void changeOnce(uint32_t) {
    if (G_change) G_change(G_changed);
    G_change = nullptr;
}

// A replay changed between its check and its playback ends where it no longer reads as it did,
// as an incomplete replay: no crash, no wait for a clock it no longer holds.
TEST(Replay, AReplayChangedWhileItPlaysEndsIncompleteTable) {
    ProgramRun program("replay-changing");
    const std::string path = record(program, BOSS_SCRIPT, "boss");
    // Written out plainly, as version 1 is, the replay is larger than what two reads hold.
    Recording plain = takeApart(path);
    plain.info.header.version = REPLAY_FIRST_VERSION;
    const std::vector<uint8_t> recorded = putTogether(plain);
    constexpr size_t KEPT = REPLAY_READ_CHUNK * 9 / 8;  // past what the first read holds
    ASSERT_GT(recorded.size(), 2 * REPLAY_READ_CHUNK);
    struct Case {
        const char* name;
        void (*change)(const std::string& path);
    };
    const Case cases[] = {
        {"cut short", [](const std::string& file) { fs::resize_file(file, KEPT); }},
        {"overwritten with zeros",
         [](const std::string& file) {
             std::vector<uint8_t> bytes = readFile(file);
             std::fill(bytes.begin() + KEPT, bytes.end(), 0);
             std::fstream(file, std::ios::binary | std::ios::in | std::ios::out)
                 .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(path, recorded);
        G_changed = path;
        G_change = c.change;
        const PlayedHere played = playHere(program, path, {}, changeOnce);
        EXPECT_EQ(played.status, 2) << played.last;
        EXPECT_EQ(played.last.substr(played.last.find(" incomplete")),
                  " incomplete: " + path + " changed while it played");
    }
}

// The frames velmora-dev replay shows headless, by number.
std::vector<std::string> headlessHashes(ProgramRun& program, const std::string& path) {
    EXPECT_EQ(replay(program, path, "--hash-every 1"), 0) << program.output;
    std::vector<std::string> hashes = {""};
    for (const std::string& line : hashLines(program))
        hashes.push_back(line.substr(line.rfind(' ') + 1));
    return hashes;
}

// Each frame the display is given, in the order printed: its number, its hash and the progress
// shown with it.
void printShown(const uint16_t* frame, uint32_t number, void*) {
    const PlaybackProgress progress = headlessProgress();
    printf("shown %u %s %u %u %ux%s\n", number, formatHash(frameHash(frame)).c_str(),
           progress.frame, progress.frames, progress.speed, progress.paused ? " paused" : "");
}

struct Shown {
    uint32_t number = 0;
    std::string hash;
    uint32_t progressFrame = 0;
    std::string speed;  // "4x", and " paused" after it while paused
};
Shown shownLine(const std::string& line) {
    Shown shown;
    char hash[32] = "", speed[16] = "", paused[16] = "";
    uint32_t frames = 0;
    sscanf(line.c_str(), "shown %u %31s %u %u %15s %15s", &shown.number, hash, &shown.progressFrame,
           &frames, speed, paused);
    shown.hash = hash;
    shown.speed = std::string(speed) + (*paused ? " " + std::string(paused) : "");
    return shown;
}

// What the playback printed at each pause: the frame it names, and the frame last shown then.
struct Pause {
    uint32_t frame;
    Shown shown;
};
std::vector<Pause> pausesIn(const std::string& printed) {
    std::vector<Pause> pauses;
    Shown last;
    std::istringstream lines(printed);
    for (std::string line; std::getline(lines, line);) {
        uint32_t frame = 0;
        if (line.rfind("shown ", 0) == 0)
            last = shownLine(line);
        else if (sscanf(line.c_str(), "replay: paused at frame %u", &frame) == 1)
            pauses.push_back({frame, last});
    }
    return pauses;
}

std::vector<KeyEvent> taps(const std::vector<std::pair<uint32_t, uint16_t>>& presses) {
    std::vector<KeyEvent> keys;
    for (const auto& [ms, key] : presses) {
        keys.push_back({ms, key, true});
        keys.push_back({ms + 30, key, false});
    }
    return keys;
}

constexpr uint16_t KEY_SPACE = 44, KEY_PERIOD = 55, KEY_RIGHT = 79, KEY_LEFT = 80, KEY_UP = 82,
                   KEY_HOME = 74;

// The display's keys steer a paced playback: at each pause the frame shown is the headless frame
// of the number printed, with the progress saying so; seeks forward and back (the whole program
// run again from its start) land where they say, and the playback still ends in match; for a
// replay of a whole session and for one of a game kept alone.
TEST(Replay, ThePlayersKeysPauseStepSpeedAndSeekAPlaybackTable) {
    ProgramRun program("replay-watch");
    ASSERT_EQ(program.run(gameScript(), "--keep-replays"), 0) << program.output;
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(fs::path(program.directory) / "replays"))
        kept.push_back(entry.path().string());
    ASSERT_EQ(kept.size(), 1u);
    for (const std::string& path : {record(program, gameScript(), "game"), kept[0]}) {
        SCOPED_TRACE(path);
        const std::vector<std::string> hashes = headlessHashes(program, path);
        const uint32_t frames = uint32_t(hashes.size() - 1);
        const std::vector<KeyEvent> keys = taps({{4000, KEY_SPACE},
                                                 {4200, KEY_PERIOD},
                                                 {4400, KEY_PERIOD},
                                                 {4600, KEY_RIGHT},
                                                 {8000, KEY_LEFT},
                                                 {12000, KEY_HOME},
                                                 {16000, KEY_UP},
                                                 {16100, KEY_UP},
                                                 {16200, KEY_SPACE}});
        const PlayedHere played = playHere(program, path, keys, nullptr, printShown);
        EXPECT_EQ(played.status, 0) << played.last;
        EXPECT_EQ(played.last.substr(played.last.rfind(' ')), " match");

        const std::vector<Pause> pauses = pausesIn(played.printed);
        ASSERT_EQ(pauses.size(), 6u)
            << testing::PrintToString(linesStartingWith(played.printed, "replay: paused"))
            << played.last;
        const uint32_t first = pauses[0].frame;
        ASSERT_LT(first + 602, frames) << "the game is too short";
        const uint32_t expected[] = {first, first + 1, first + 2, first + 602, first + 2, 1};
        for (size_t i = 0; i < pauses.size(); ++i) {
            SCOPED_TRACE("pause " + std::to_string(i));
            const Pause& pause = pauses[i];
            EXPECT_EQ(pause.frame, expected[i]);
            EXPECT_EQ(pause.shown.number, pause.frame);
            EXPECT_EQ(pause.shown.progressFrame, pause.frame);
            ASSERT_LT(pause.frame, hashes.size());
            EXPECT_EQ(pause.shown.hash, hashes[pause.frame]);
            EXPECT_EQ(pause.shown.speed, "1x paused");
        }
        // Resumed at 4x from the start, every frame shown is still the headless one.
        const std::string resumed = played.printed.substr(played.printed.rfind("paused at frame"));
        std::istringstream lines(resumed);
        int checked = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.rfind("shown ", 0) != 0) continue;
            const Shown shown = shownLine(line);
            if (shown.speed.find("paused") != std::string::npos) continue;
            ASSERT_LT(shown.number, hashes.size());
            EXPECT_EQ(shown.hash, hashes[shown.number]) << line;
            EXPECT_EQ(shown.speed, "4x") << line;
            ++checked;
        }
        EXPECT_EQ(checked, int(frames) - 1) << "from the frame after the last pause on, each at 4x";
    }
}

// --from: nothing is shown before the frame, the first shown is the headless one of its number,
// and the playback ends in match.
TEST(Replay, APlaybackFromAFrameShowsThatFrameFirst) {
    ProgramRun program("replay-from");
    const std::string path = record(program, gameScript(), "game");
    const std::vector<std::string> hashes = headlessHashes(program, path);
    for (const uint32_t from : {1u, 2u, 700u, uint32_t(hashes.size() - 1)}) {
        SCOPED_TRACE(from);
        const PlayedHere played = playHere(program, path, {}, nullptr, printShown, from);
        EXPECT_EQ(played.last.substr(played.last.rfind(' ')), " match");
        const size_t at = played.printed.find("shown ");
        ASSERT_NE(at, std::string::npos);
        const Shown shown = shownLine(played.printed.substr(at));
        EXPECT_EQ(shown.number, from);
        EXPECT_EQ(shown.hash, hashes[from]);
    }
}

// A frame past the end, or one badly written, is refused with its line and status 2 before
// anything plays, in the game and in velmora-dev.
TEST(Replay, AFrameToPlayFromOrToThatCannotBeIsRefusedTable) {
    ProgramRun program("replay-from-bad");
    const std::string path = recordShortSession(program);
    const uint32_t frames = takeApart(path).info.frames;
    const std::string past = std::to_string(frames + 1);
    const std::string dev = "velmora-dev: ";
    const std::string pastLine = path + " has " + std::to_string(frames) + " frames: ";
    struct Case {
        bool game;
        std::string arguments;
        std::string line;
    };
    const Case cases[] = {
        {false, "--from " + past, dev + pastLine + "--from " + past + " is past its end"},
        {false, "--to " + past, dev + pastLine + "--to " + past + " is past its end"},
        {false, "--from 12:75", dev + "--from takes a frame number or MM:SS, not '12:75'"},
        {false, "--from abc", dev + "--from takes a frame number or MM:SS, not 'abc'"},
        {false, "--to -5", dev + "--to takes a frame number or MM:SS, not '-5'"},
        {false, "--from 30 --to 20", dev + "--from 30 is after --to 20"},
        {true, "--from " + past, "velmora: " + pastLine + "--from " + past + " is past its end"},
        {true, "--from -1", "velmora: --from takes a frame number or MM:SS, not '-1'"},
        {true, "--from 1:2", "velmora: --from takes a frame number or MM:SS, not '1:2'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const int status = c.game ? program.runGame("-u DISPLAY SDL_AUDIODRIVER=dummy",
                                                    "--replay '" + path + "' " + c.arguments)
                                  : replay(program, path, c.arguments);
        EXPECT_EQ(status, 2);
        EXPECT_EQ(program.output.substr(0, program.output.find('\n')), c.line) << program.output;
        EXPECT_EQ(program.output.find("replay: frames="), std::string::npos) << program.output;
    }
}

}  // namespace
