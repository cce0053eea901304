/*
 * Encodes the header and the records into a small buffer on the stack and appends that buffer to a
 * stdio stream. The encoding must mirror the decoder in replay_reader.cpp field by field, since a
 * replay is refused for any other form. A file is opened first, then given its header, its records
 * and at last its footer, which is a record too. The first failure stays in ReplayFile::error:
 * later writes do nothing, and flushing and closing answer false.
 */
#include "platform/replay_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/regular_file.h"

namespace {

void putByte(ReplayBytes* out, uint8_t byte) {
    // REPLAY_MAX_RECORD_BYTES has to cover the largest record, a pump with KEY_COUNT changes; a
    // new field or kind must fit in it as well.
    out->data[out->size++] = byte;
}

void putVarint(ReplayBytes* out, uint32_t value) {
    // 200 is written as C8 01: its low seven bits 0x48 with VARINT_MORE set, then 200 >> 7 = 1.
    // Zero skips the loop and takes one byte.
    while (value > VARINT_GROUP) {
        putByte(out, uint8_t(value & VARINT_GROUP) | VARINT_MORE);
        value >>= VARINT_GROUP_BITS;
    }
    putByte(out, uint8_t(value));
}

void putFixed(ReplayBytes* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) putByte(out, uint8_t(value >> (8 * i)));
}

void putChanges(ReplayBytes* out, const ReplayRecord& record) {
    putVarint(out, uint32_t(record.changeCount));
    for (int i = 0; i < record.changeCount; ++i) putVarint(out, record.changes[i]);
}

void write(ReplayFile* replay, const ReplayBytes& bytes) {
    if (replay->error) return;
    // Cleared so that streamError does not pick up an older error.
    errno = 0;
    if (fwrite(bytes.data, 1, bytes.size, replay->file) != bytes.size)
        replay->error = streamError();
}

}  // namespace

void encodeReplayHeader(const ReplayHeader& header, ReplayBytes* out) {
    out->size = 0;
    for (size_t i = 0; i < REPLAY_MAGIC_SIZE; ++i) putByte(out, uint8_t(REPLAY_MAGIC[i]));
    putFixed(out, header.version, REPLAY_VERSION_BYTES);
    putFixed(out, header.contentId, REPLAY_HASH_BYTES);
    for (uint8_t byte : header.settings) putByte(out, byte);
}

void encodeReplayRecord(const ReplayRecord& record, ReplayBytes* out) {
    out->size = 0;
    putByte(out, record.kind);
    switch (record.kind) {
        case REPLAY_PUMP:
            putByte(out, uint8_t(record.value));
            putChanges(out, record);
            break;
        case REPLAY_TICKS:
        case REPLAY_DELAY:
            putVarint(out, record.value);
            break;
        case REPLAY_CHECKPOINT:
            putFixed(out, record.hash, REPLAY_HASH_BYTES);
            break;
        case REPLAY_MIXER:
            putByte(out, record.call);
            // Zigzagged first: -1 becomes 1 and takes one byte, where its plain 32-bit pattern
            // would take five.
            putVarint(out, zigzag(record.answer));
            break;
        case REPLAY_CHANNEL_DONE:
            putByte(out, uint8_t(record.value));
            break;
        case REPLAY_END:
            putFixed(out, record.value, REPLAY_FRAMES_BYTES);
            putFixed(out, record.hash, REPLAY_HASH_BYTES);
            break;
        case REPLAY_PRESENT:
        case REPLAY_MUSIC_DONE:
            break;
    }
}

// A pipe nobody reads is refused instead of blocking the open; the writes then block as usual.
bool openReplayFile(ReplayFile* replay, const char* path, std::string* why) {
    const int fd =
        open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, NEW_FILE_MODE);
    if (fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        *why = strerror(errno);
        if (fd >= 0) close(fd);
        return false;
    }
    replay->file = fdopen(fd, "wb");
    if (!replay->file) {
        *why = strerror(errno);
        // The descriptor is still ours when fdopen fails; once it succeeds, fclose closes it.
        close(fd);
        return false;
    }
    replay->path = path;
    replay->error = 0;
    return true;
}

void writeReplayHeader(ReplayFile* replay, const ReplayHeader& header) {
    ReplayBytes bytes;
    encodeReplayHeader(header, &bytes);
    write(replay, bytes);
}

void writeReplayRecord(ReplayFile* replay, const ReplayRecord& record) {
    ReplayBytes bytes;
    encodeReplayRecord(record, &bytes);
    write(replay, bytes);
}

bool flushReplayFile(ReplayFile* replay) {
    if (replay->error) return false;
    errno = 0;
    if (fflush(replay->file) != 0) replay->error = streamError();
    return !replay->error;
}

bool closeReplayFile(ReplayFile* replay) {
    // The result can be ignored because a failure stays in replay->error.
    flushReplayFile(replay);
    errno = 0;
    // The stream is closed even after an earlier failure, whose errno is kept over this one.
    if (fclose(replay->file) != 0 && !replay->error) replay->error = streamError();
    replay->file = nullptr;
    return !replay->error;
}
