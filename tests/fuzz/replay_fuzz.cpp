// libFuzzer target: any bytes as a replay. Whatever they hold, the check never reads out of
// bounds, and a replay it accepts is exactly what the writer makes of the records read from it:
// one way to write each replay, so nothing the reader lets through can mean two things. The
// frames counted match the footer's, and the body ends where the footer starts.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/replay_reader.h"
#include "platform/replay_writer.h"
#include "shell/config.h"

namespace {

// Any content id: the one the bytes carry passes, so the fuzzer gets past the header.
uint64_t G_carriedId = 0;
uint64_t carriedId(const uint8_t*) {
    return G_carriedId;
}

void require(bool condition, const char* what) {
    if (condition) return;
    fprintf(stderr, "replay fuzz: %s\n", what);
    abort();
}

void append(std::vector<uint8_t>* out, const ReplayBytes& bytes) {
    out->insert(out->end(), bytes.data, bytes.data + bytes.size);
}

}  // namespace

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
    startReading(&source, info, &reading);
    while (nextReplayRecord(&reading, &record)) {
        require(record.kind != REPLAY_END, "a footer inside the body");
        frames += showsFrame(record.kind);
        encodeReplayRecord(record, &bytes);
        append(&rewritten, bytes);
        require(rewritten.size() == reading.at, "a record read is not the one written");
    }
    require(!reading.changed, "a record checked reads otherwise");
    require(rewritten.size() == info.bodyEnd, "the body ends elsewhere");
    require(frames == info.frames, "the frames counted differ from the footer's");
    if (info.complete) {
        record = ReplayRecord();
        record.value = info.frames;
        record.hash = info.lastHash;
        encodeReplayRecord(record, &bytes);
        append(&rewritten, bytes);
        require(rewritten.size() == size, "bytes after the footer");
    }
    require(memcmp(rewritten.data(), data, rewritten.size()) == 0,
            "the replay read is not the one written");
    return 0;
}
