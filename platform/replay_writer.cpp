/*
 * Encodes replay records to bytes and appends them to a file of limited size. A record is first
 * encoded by itself; in the first version it goes straight out, while later versions gather
 * records into passes that are written, named or counted once they end. The file is opened,
 * started with its header, given its records and then closed, in that order. The first failure
 * stays in the replay's error and turns every later write into nothing, so the bytes already in
 * the file are not followed by a gap.
 */
#include "platform/replay_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/regular_file.h"

namespace {

const char* const CANNOT_WRITE = "cannot be written";
const char* const CANNOT_CHECK = "cannot be read to see that it is a replay";

// Nothing here checks for room: what is put between two resets of size must fit
// REPLAY_MAX_PACKED_BYTES.
void putByte(ReplayBytes* out, uint8_t byte) {
    out->data[out->size++] = byte;
}

// Lowest group first, with VARINT_MORE on every byte but the last. With groups of 7 bits and 0x80
// as the mark, 300 becomes 0xAC 0x02; zero still takes one byte.
void putVarint(ReplayBytes* out, uint32_t value) {
    while (value > VARINT_GROUP) {
        putByte(out, uint8_t(value & VARINT_GROUP) | VARINT_MORE);
        value >>= VARINT_GROUP_BITS;
    }
    putByte(out, uint8_t(value));
}

// Lowest byte first whatever the machine's own order: 0x0102 in two bytes is 02 01. Bits above the
// given width are dropped.
void putFixed(ReplayBytes* out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) putByte(out, uint8_t(value >> (8 * i)));
}

void putSummary(ReplayBytes* out, const ReplaySummary& summary) {
    putFixed(out, uint64_t(summary.date), REPLAY_DATE_BYTES);
    putByte(out, summary.difficulty);
    putFixed(out, summary.score, REPLAY_SCORE_BYTES);
    putByte(out, summary.chapter);
}

void putBytes(ReplayBytes* out, const uint8_t* bytes, size_t size) {
    memcpy(out->data + out->size, bytes, size);
    out->size += size;
}

// The count goes first, as nothing marks the end of the changes.
void putChanges(ReplayBytes* out, const ReplayRecord& record) {
    putVarint(out, uint32_t(record.changeCount));
    for (int i = 0; i < record.changeCount; ++i) putVarint(out, record.changes[i]);
}

// A record that would leave no room for the footer fails as a full file does.
void write(ReplayFile* replay, const uint8_t* data, size_t size, size_t room) {
    // Empty writes are usual: a record that the packer holds back gives no bytes yet.
    if (replay->error || !size) return;
    // The room is the size the whole file may reach, not what is left of it.
    if (replay->written + size > room) {
        replay->error = EFBIG;
        return;
    }
    errno = 0;
    if (fwrite(data, 1, size, replay->file) != size) replay->error = streamError();
    // Counts what was handed to the stream, which may still be in its buffer until a flush.
    replay->written += size;
}

// Writes the count that is due, if there is one. It must come out before any other bytes, since it
// speaks of the pass just before it.
void putAgain(ReplayPacker* packer, ReplayBytes* out) {
    if (!packer->again) return;
    putByte(out, REPLAY_AGAIN);
    putVarint(out, packer->again);
    packer->again = 0;
}

// A pass ends where the next pump or the footer comes: named if it is one kept, counted if it
// is the last again, else written out and kept.
void endPass(ReplayPacker* packer, ReplayBytes* out) {
    // A long pass is already written out, and before the first record there is none to end.
    if (packer->passLong || !packer->passSize) return;
    ReplayPassTable& passes = packer->passes;
    const int slot = passes.find(packer->pass, packer->passSize);
    // Only counted, so nothing is written yet. While A is the last pass, A, A, B gives the count 2
    // and then B. At REPLAY_AGAIN_MAX the count is written and starts over from 0.
    if (slot >= 0 && slot == passes.last) {
        if (++packer->again == REPLAY_AGAIN_MAX) putAgain(packer, out);
        return;
    }
    putAgain(packer, out);
    if (slot >= 0) {
        // The name is a single byte, the slot added to REPLAY_PASS, and stands where a record's
        // kind would.
        putByte(out, uint8_t(REPLAY_PASS + slot));
        passes.last = slot;
        return;
    }
    putBytes(out, packer->pass, packer->passSize);
    passes.keep(packer->pass, packer->passSize);
}

// A pass too long to keep is written out from the record that makes it so.
void addToPass(ReplayPacker* packer, const ReplayBytes& record, ReplayBytes* out) {
    // A pass of exactly REPLAY_KEPT_PASS_BYTES is still held; one byte more makes it long.
    if (!packer->passLong && packer->passSize + record.size <= REPLAY_KEPT_PASS_BYTES) {
        memcpy(packer->pass + packer->passSize, record.data, record.size);
        packer->passSize += record.size;
        return;
    }
    // The due count, the held bytes and then this record keep the order of the recording. With
    // last at -1 no kept pass counts as the one just written, so a kept pass that follows is
    // named, not counted as a repeat of it.
    if (!packer->passLong) {
        putAgain(packer, out);
        putBytes(out, packer->pass, packer->passSize);
        packer->passLong = true;
        packer->passes.last = -1;
    }
    putBytes(out, record.data, record.size);
}

// Returns false so that a caller can fail in one statement. The error is passed in because a close
// before this call may change errno.
bool fail(std::string* why, const char* what, int error) {
    *why = std::string(what) + ": " + strerror(error);
    return false;
}

// Takes over the descriptor: the stream closes it later, or it is closed here when no stream can
// be made.
bool attach(ReplayFile* replay, int fd, std::string* why) {
    replay->file = fdopen(fd, "wb");
    if (replay->file) return true;
    const int error = errno;
    close(fd);
    return fail(why, CANNOT_WRITE, error);
}

// A pipe nobody reads is refused instead of blocking the open; the writes then block as usual.
bool openAsItIs(ReplayFile* replay, int flags, std::string* why) {
    // O_NONBLOCK makes the open of a pipe without a reader fail with ENXIO. O_NOCTTY keeps a
    // terminal at this path from becoming the controlling one. The mode counts only when flags has
    // O_CREAT.
    const int fd = open(replay->path.c_str(), flags | O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                        NEW_FILE_MODE);
    // Left on, O_NONBLOCK would make a write to a full pipe fail with EAGAIN and so end the
    // recording.
    if (fd < 0 || fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
        const int error = errno;
        if (fd >= 0) close(fd);
        return fail(why, CANNOT_WRITE, error);
    }
    return attach(replay, fd, why);
}

// Read as the reader reads it: a file whose first bytes are a replay's name, or the start of it.
bool holdsReplay(const char* path, std::string* why) {
    const RegularFile opened = openRegularFile(path);
    if (opened.fd < 0) return fail(why, CANNOT_CHECK, opened.error);
    char start[REPLAY_MAGIC_SIZE];
    const ssize_t got = read(opened.fd, start, sizeof start);
    const int error = errno;
    close(opened.fd);
    if (got < 0) return fail(why, CANNOT_CHECK, error);
    if (startsAsReplay(start, size_t(got))) return true;
    *why = "is not a replay: it is left as it is";
    return false;
}

// The new file lies beside the old replay, which a link's target is, and keeps its permissions.
bool openBeside(ReplayFile* replay, const struct stat& old, std::string* why) {
    // Checked before anything is made, so a refused path gets no new file beside it.
    if (!holdsReplay(replay->path.c_str(), why)) return false;
    mode_t mode = 0;
    const int error = findReplaced(replay->path.c_str(), old, &replay->replaces, &mode);
    if (error) return fail(why, CANNOT_WRITE, error);
    const int fd = makeFileBeside(replay->replaces, mode, &replay->made);
    if (fd < 0) return fail(why, CANNOT_WRITE, errno);
    return attach(replay, fd, why);
}

}  // namespace

// The magic comes first, because holdsReplay knows an old replay by its first bytes.
void encodeReplayHeader(const ReplayHeader& header, ReplayBytes* out) {
    out->size = 0;
    for (size_t i = 0; i < REPLAY_MAGIC_SIZE; ++i) putByte(out, uint8_t(REPLAY_MAGIC[i]));
    putFixed(out, header.version, REPLAY_VERSION_BYTES);
    putFixed(out, header.contentId, REPLAY_HASH_BYTES);
    for (uint8_t byte : header.settings) putByte(out, byte);
}

// No overall length is written: the kind, the version and the counts inside a record tell where it
// ends.
void encodeReplayRecord(const ReplayRecord& record, uint32_t version, ReplayBytes* out) {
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
            // Zigzag moves the sign to the lowest bit, so small negative answers stay short: -1 is
            // written as 1, and 1 as 2.
            putVarint(out, zigzag(record.answer));
            break;
        case REPLAY_CHANNEL_DONE:
            putByte(out, uint8_t(record.value));
            break;
        case REPLAY_END:
            putFixed(out, record.value, REPLAY_FRAMES_BYTES);
            putFixed(out, record.hash, REPLAY_HASH_BYTES);
            if (version > REPLAY_FIRST_VERSION) putSummary(out, record.summary);
            break;
        case REPLAY_GAME_START:
            putVarint(out, uint32_t(record.blobSize));
            putBytes(out, record.blob, record.blobSize);
            break;
        default:  // a present, the music's end; the compact kinds are the packer's own
            break;
    }
}

void packReplayRecord(ReplayPacker* packer, const ReplayRecord& record, ReplayBytes* out) {
    ReplayBytes encoded;
    encodeReplayRecord(record, packer->version, &encoded);
    out->size = 0;
    if (packer->version == REPLAY_FIRST_VERSION) {
        putBytes(out, encoded.data, encoded.size);
        return;
    }
    // Reads whether the record before was a pump and stores whether this one is, in one step.
    const bool pumpAgain = std::exchange(packer->lastPump, record.kind == REPLAY_PUMP);
    // A pass starts at a pump that follows another kind of record. In pump, pump, present, ticks,
    // pump the first four are one pass, and the last pump ends it and starts the next.
    if ((record.kind != REPLAY_PUMP || pumpAgain) && record.kind != REPLAY_END)
        return addToPass(packer, encoded, out);
    endPass(packer, out);
    // Cleared only now, as endPass still needs the old pass.
    packer->passSize = 0;
    packer->passLong = false;
    if (record.kind == REPLAY_PUMP) return addToPass(packer, encoded, out);
    // If endPass only counted the final pass, its count is still due and must come before the
    // footer.
    putAgain(packer, out);
    putBytes(out, encoded.data, encoded.size);
}

bool openReplayFile(ReplayFile* replay, const char* path, std::string* why) {
    *replay = ReplayFile();
    replay->path = path;
    struct stat status;
    // stat follows links, so a link to an old replay is treated as the replay itself.
    if (stat(path, &status) == 0)
        return S_ISREG(status.st_mode) ? openBeside(replay, status, why)
                                       : openAsItIs(replay, 0, why);
    if (errno != ENOENT) return fail(why, CANNOT_WRITE, errno);
    // O_EXCL makes the open fail if something has appeared at the path since the stat, or if a
    // dangling link is there.
    if (!openAsItIs(replay, O_CREAT | O_EXCL, why)) return false;
    // Set only for a file created here, so a failed start never removes a pipe or a device.
    replay->made = path;
    return true;
}

bool startReplayFile(ReplayFile* replay, const ReplayHeader& header) {
    ReplayBytes bytes;
    encodeReplayHeader(header, &bytes);
    replay->packer = ReplayPacker();
    replay->packer.version = header.version;
    write(replay, bytes.data, bytes.size, replay->maxBytes);
    // The flush comes before the rename, so the old replay gives way only to a file whose header
    // the system has taken.
    if (flushReplayFile(replay) && !replay->replaces.empty() &&
        rename(replay->made.c_str(), replay->replaces.c_str()) != 0)
        replay->error = errno;
    // The stream is closed here on failure, so closeReplayFile must not follow a failed start.
    if (replay->error) {
        fclose(replay->file);
        replay->file = nullptr;
        if (!replay->made.empty()) unlink(replay->made.c_str());
    }
    // From here on the file stays, even if a later write fails.
    replay->made.clear();
    return !replay->error;
}

// What the footer brings with it, held until then, leaves the footer its room as every record
// does.
void writeReplayRecord(ReplayFile* replay, const ReplayRecord& record) {
    ReplayBytes bytes;
    packReplayRecord(&replay->packer, record, &bytes);
    // Only the footer may use the room kept for it. If the end gives 40 bytes and the footer is
    // 30, the first 10 must fit below the reserve and the other 30 below maxBytes. If the first
    // write fails, the second does nothing. The min keeps a shorter footer from wrapping the
    // subtraction.
    const size_t footer = record.kind == REPLAY_END ? REPLAY_FOOTER_BYTES : 0;
    const size_t footerAt = bytes.size - std::min(bytes.size, footer);
    write(replay, bytes.data, footerAt, replay->maxBytes - REPLAY_FOOTER_BYTES);
    write(replay, bytes.data + footerAt, bytes.size - footerAt, replay->maxBytes);
}

// With maxBytes at 1048576 this turns true from 983041 written bytes on. What the packer still
// holds is not in written, so the margin must cover it too.
bool replayNearlyFull(const ReplayFile& replay) {
    return replay.written + REPLAY_ENDING_BYTES > replay.maxBytes;
}

// Moves the stream's buffer to the system, but does not force it onto the disk.
bool flushReplayFile(ReplayFile* replay) {
    if (replay->error) return false;
    errno = 0;
    if (fflush(replay->file) != 0) replay->error = streamError();
    return !replay->error;
}

// The stream is closed even after an error, and the first error is the one kept. A pass still held
// by the packer is not written here: the footer's record must have come before.
bool closeReplayFile(ReplayFile* replay) {
    flushReplayFile(replay);
    errno = 0;
    if (fclose(replay->file) != 0 && !replay->error) replay->error = streamError();
    replay->file = nullptr;
    return !replay->error;
}
