// libFuzzer target: any bytes as a replay, of either version. Whatever they hold, the check never
// reads out of bounds, and a replay it accepts is exactly what the writer makes of the records
// read from it, passes named and counted as the writer names and counts them: one way to write
// each replay, so nothing the reader lets through can mean two things. Of a replay cut short,
// what the writer has made final is where the replay starts. The frames counted match the
// footer's, and the body ends where the footer starts. Then a replay
// it accepts plays, from a file, on the headless backend, as `velmora-dev replay` plays one:
// whatever the game asks of it, the playback answers or ends it, without a fault.
//
// It runs where the game's sfx/ is, as the replays of the seeds were recorded.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "level/level.h"
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/mixer_headless.h"
#include "platform/replay_reader.h"
#include "platform/replay_writer.h"
#include "shell/config.h"
#include "shell/replay_session.h"
#include "shell/services/sound.h"

namespace {

// Any content id: the one the bytes carry passes, so the fuzzer gets past the header.
uint64_t G_carriedId = 0;
uint64_t carriedId(const uint8_t*) {
    return G_carriedId;
}

char G_playedPath[] = "/tmp/velmora-replay-fuzz-XXXXXX";
int G_played = -1;

void require(bool condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "replay fuzz: %s\n", what);
    abort();
}

void append(std::vector<uint8_t>* out, const ReplayBytes& bytes) {
    out->insert(out->end(), bytes.data, bytes.data + bytes.size);
}

void removePlayed() {
    unlink(G_playedPath);
}

// The game's own content id, so that the playback's check lets the replay in.
void encodePlayable(ReplayHeader header, ReplayBytes* out) {
    header.contentId = replayContentId(header.settings);
    encodeReplayHeader(header, out);
}

void play(const std::vector<uint8_t>& bytes) {
    require(ftruncate(G_played, 0) == 0 &&
                pwrite(G_played, bytes.data(), bytes.size(), 0) == ssize_t(bytes.size()),
            "the replay to play cannot be written");
    srand(1);  // as the program starts
    selectBackend(BACKEND_HEADLESS);
    headlessReset();
    headlessMixerReset();
    replaySession("velmora-fuzz", G_playedPath, BACKEND_HEADLESS, false);
    // The next run's sound player opens the mixer again, as its replay holds.
    delete Level::soundSystem;
    Level::soundSystem = nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    G_played = mkstemp(G_playedPath);
    require(G_played >= 0, "no file to play replays from");
    atexit(removePlayed);
    // The game's own lines say nothing here.
    require(freopen("/dev/null", "w", stdout) != nullptr, "standard output stays");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    G_carriedId = 0;
    if (size >= REPLAY_CONTENT_ID_AT + REPLAY_HASH_BYTES)
        memcpy(&G_carriedId, data + REPLAY_CONTENT_ID_AT, REPLAY_HASH_BYTES);
    ReplayInfo info;
    std::string why;
    ReplaySource source;
    replaySourceOfMemory(data, size, &source);
    if (!checkReplay(&source, configInRange, carriedId, &info, &why)) {
        require(!why.empty(), "refused without a reason");
        return 0;
    }
    std::vector<uint8_t> rewritten;
    ReplayBytes bytes;
    encodeReplayHeader(info.header, &bytes);
    append(&rewritten, bytes);
    require(info.bodyStart == rewritten.size(), "the body does not start after the header");
    uint32_t frames = 0;
    ReplayRecord record;
    ReplayReading reading;
    ReplayPacker packer;
    packer.version = info.header.version;
    startReading(&source, info, &reading);
    while (nextReplayRecord(&reading, &record)) {
        require(record.kind != REPLAY_END, "a footer inside the body");
        require(record.kind != REPLAY_PASS && record.kind != REPLAY_AGAIN, "a pass left named");
        frames += showsFrame(record.kind);
        packReplayRecord(&packer, record, &bytes);
        append(&rewritten, bytes);
        require(rewritten.size() <= reading.cursor.at, "a record read is not the one written");
    }
    require(!reading.changed, "a record checked reads otherwise");
    require(reading.cursor.at == info.bodyEnd, "the body ends elsewhere");
    require(frames == info.frames, "the frames counted differ from the footer's");
    if (info.complete) {
        record = ReplayRecord();
        record.value = info.frames;
        record.hash = info.lastHash;
        record.summary = info.summary;
        packReplayRecord(&packer, record, &bytes);
        append(&rewritten, bytes);
        require(rewritten.size() == size, "bytes after the footer");
    }
    require(memcmp(rewritten.data(), data, rewritten.size()) == 0,
            "the replay read is not the one written");
    std::vector<uint8_t> playable;
    encodePlayable(info.header, &bytes);
    append(&playable, bytes);
    playable.insert(playable.end(), rewritten.begin() + info.bodyStart, rewritten.end());
    play(playable);
    return 0;
}
