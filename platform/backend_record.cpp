#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/backend_front.h"
#include "platform/frame_hash.h"
#include "platform/game_start.h"
#include "platform/mixer.h"
#include "platform/recorder.h"

namespace {

struct Recorder {
    ReplayFile* file = nullptr;  // none while no game is kept
    bool session = false;        // the whole session goes into file
    bool inStartUp = false;      // the records go to startUp, which each kept game begins with
    std::vector<ReplayRecord> startUp;
    uint32_t startUpFrames = 0;
    uint8_t keys[KEY_COUNT] = {};
    uint32_t lastTicks = 0;     // the machine's clock at its last answer
    uint32_t gameTicks = 0;     // the clock the game was last given
    uint32_t sincePump = 0;     // how far the game's clock moved since the last pump
    bool clockStarted = false;  // the first answer is where the clock starts, not a step
    uint32_t frames = 0;
    uint16_t lastFrame[SCREEN_PIXELS] = {};
    bool full = false;
    ChannelHook channelHook = nullptr;
    MusicHook musicHook = nullptr;
};
Recorder rec;
// One bit a channel, for every channel a mixer holds.
typedef uint32_t ChannelMask;
static_assert(MIXER_CHANNELS <= int(sizeof(ChannelMask) * CHAR_BIT), "a channel has no bit");
// Set by the hooks, which SDL_mixer calls on its own thread; taken on the game's.
std::atomic<ChannelMask> channelsDone{0};
std::atomic<bool> musicDone{false};

const PlatformBackend& inner() {
    return behindFront();
}
const MixerBackend& innerMixer() {
    return *G_mixers[G_behindFront];
}

void write(const ReplayRecord& record) {
    if (rec.inStartUp)
        rec.startUp.push_back(record);
    else if (rec.file)
        writeReplayRecord(rec.file, record);
}

void writeKind(ReplayKind kind, uint32_t value = 0) {
    ReplayRecord record;
    record.kind = kind;
    record.value = value;
    write(record);
}

// What finished during the call just made reaches the game now, on its own thread, in an
// order the replay can repeat.
void deliverFinished() {
    // The exchange takes all flags at once, and one set during the loop waits for the next
    // delivery. A mask of binary 101 delivers channel 0, then channel 2, in whatever order they
    // ended.
    ChannelMask done = channelsDone.exchange(0);
    for (uint32_t channel = 0; done; ++channel, done >>= 1) {
        if (!(done & 1)) continue;
        // Written before the hook runs, because calls made by the hook write records of their own
        // and the playback meets them in that order.
        writeKind(REPLAY_CHANNEL_DONE, channel);
        if (rec.channelHook) rec.channelHook(int(channel));
    }
    if (!musicDone.exchange(false)) return;
    writeKind(REPLAY_MUSIC_DONE);
    if (rec.musicHook) rec.musicHook();
}

// Sets a bit and nothing more, so that neither the file nor the game's hook is used from the
// mixer's thread.
void noteChannelDone(int channel) {
    if (channel >= 0 && channel < MIXER_CHANNELS) channelsDone.fetch_or(ChannelMask(1) << channel);
}
void noteMusicDone() {
    musicDone = true;
}

void recordPresent(const uint16_t* frame) {
    inner().present(frame);
    memcpy(rec.lastFrame, frame, sizeof rec.lastFrame);
    ReplayRecord record;
    record.kind = isCheckpointFrame(++rec.frames) ? REPLAY_CHECKPOINT : REPLAY_PRESENT;
    if (record.kind == REPLAY_CHECKPOINT) record.hash = frameHash(frame);
    write(record);
    deliverFinished();
}

// A replay as large as the reader takes ends the session as closing the window would; the
// request is written with the pump, so the replay ends the same way.
// A kept game instead goes on, unkept (its replay's writing fails).
uint32_t endWhenFull() {
    if (!rec.session || !replayNearlyFull(*rec.file)) return 0;
    if (!rec.full)
        printf(
            "The recording in %s has reached the largest size of a replay (%zu bytes): the game "
            "ends here\n",
            rec.file->path.c_str(), rec.file->maxBytes);
    rec.full = true;
    return REQUEST_QUIT;
}

// The keys are the state the pump left, so the game reads exactly what was written.
uint32_t recordPump() {
    ReplayRecord record;
    record.kind = REPLAY_PUMP;
    rec.sincePump = 0;
    record.value = (inner().pump() & REPLAY_REQUEST_BITS) | endWhenFull();
    const uint8_t* now = inner().keyboard();
    for (int code = 0; code < KEY_COUNT; ++code) {
        const uint8_t held = now[code] ? 1 : 0;
        if (held == rec.keys[code]) continue;
        rec.keys[code] = held;
        record.changes[record.changeCount++] = uint16_t(code * 2 + held);
    }
    write(record);
    deliverFinished();
    // A kept game's file goes through its buffer: in the page each flush is a call out to its
    // file system, a cost every frame would pay.
    if (rec.session) flushReplayFile(rec.file);
    return record.value;
}

const uint8_t* recordKeyboard() {
    return rec.keys;
}

// A game stopped or suspended for longer than a replay's clock may move between two pumps is
// given the most it may move, so that its replay still plays; the game loses only the wait.
uint32_t recordTicks() {
    const uint32_t now = inner().ticks();
    uint32_t step = now - rec.lastTicks;
    if (rec.clockStarted) step = std::min(step, REPLAY_MAX_CLOCK_GAP_MS - rec.sincePump);
    rec.clockStarted = true;
    rec.sincePump += step;
    rec.lastTicks = now;
    rec.gameTicks += step;
    writeKind(REPLAY_TICKS, step);
    deliverFinished();
    return rec.gameTicks;
}

void recordDelay(uint32_t ms) {
    inner().delay(ms);
    // The time asked for is written, not the time that passed, since the playback compares it with
    // the game's own request.
    writeKind(REPLAY_DELAY, ms);
    deliverFinished();
}

// The inner call has already been made when its answer arrives here as an argument, so a sound
// that ended during it is delivered after its record. Calls without a result pass 0, which still
// gives the playback a record to match.
template <typename T>
T note(MixerCall call, T answer) {
    ReplayRecord record;
    record.kind = REPLAY_MIXER;
    record.call = call;
    record.answer = static_cast<int32_t>(answer);
    write(record);
    deliverFinished();
    return answer;
}

// Only success or failure is recorded, because a pointer means nothing in another run.
template <typename T>
T* noteLoaded(MixerCall call, T* loaded) {
    note(call, loaded != nullptr);
    return loaded;
}

bool mixOpen() {
    return note(MIX_OPEN, innerMixer().open());
}
bool mixIsOpen() {
    return note(MIX_IS_OPEN, innerMixer().isOpen());
}
int mixAllocate(int count) {
    return note(MIX_ALLOCATE, innerMixer().allocateChannels(count));
}
SoundChunk* mixLoadChunk(const char* path) {
    return noteLoaded(MIX_LOAD_CHUNK, innerMixer().loadChunk(path));
}
SoundMusic* mixLoadMusic(const char* path) {
    return noteLoaded(MIX_LOAD_MUSIC, innerMixer().loadMusic(path));
}
void mixFreeChunk(SoundChunk* chunk) {
    innerMixer().freeChunk(chunk);
    note(MIX_FREE_CHUNK, 0);
}
void mixFreeMusic(SoundMusic* music) {
    innerMixer().freeMusic(music);
    note(MIX_FREE_MUSIC, 0);
}
int mixPlayChunk(SoundChunk* chunk) {
    return note(MIX_PLAY_CHUNK, innerMixer().playChunk(chunk));
}
int mixPlayMusic(SoundMusic* music, int loops) {
    return note(MIX_PLAY_MUSIC, innerMixer().playMusic(music, loops));
}
void mixHookMusic(MusicHook hook) {
    // The game's hook stays here and the inner mixer gets the flag setter instead. It is stored
    // before note() runs, as note() may deliver a finished track straight away.
    rec.musicHook = hook;
    innerMixer().hookMusicFinished(hook ? noteMusicDone : nullptr);
    note(MIX_HOOK_MUSIC, 0);
}
void mixHookChannel(ChannelHook hook) {
    rec.channelHook = hook;
    innerMixer().channelFinished(hook ? noteChannelDone : nullptr);
    note(MIX_HOOK_CHANNEL, 0);
}
void mixPause() {
    innerMixer().pauseMusic();
    note(MIX_PAUSE, 0);
}
void mixResume() {
    innerMixer().resumeMusic();
    note(MIX_RESUME, 0);
}
int mixFadeOut(int ms) {
    return note(MIX_FADE_OUT, innerMixer().fadeOutMusic(ms));
}
int mixHalt() {
    return note(MIX_HALT, innerMixer().haltMusic());
}
int mixPlaying() {
    return note(MIX_PLAYING, innerMixer().playingMusic() != 0);
}
int mixChannelVolume(int channel, int volume) {
    return note(MIX_CHANNEL_VOLUME, innerMixer().channelVolume(channel, volume));
}
int mixMusicVolume(int volume) {
    return note(MIX_MUSIC_VOLUME, innerMixer().musicVolume(volume));
}
const char* mixError() {
    return innerMixer().error();
}

}  // namespace

const PlatformBackend G_recordBackend = {frontOpen,      frontClose,  recordPresent, recordPump,
                                         recordKeyboard, recordTicks, recordDelay,   frontError,
                                         frontAlert,     frontQuit};

const MixerBackend G_recordMixer = {mixOpen,          mixIsOpen,      mixAllocate,    mixLoadChunk,
                                    mixLoadMusic,     mixFreeChunk,   mixFreeMusic,   mixPlayChunk,
                                    mixPlayMusic,     mixHookMusic,   mixHookChannel, mixPause,
                                    mixResume,        mixFadeOut,     mixHalt,        mixPlaying,
                                    mixChannelVolume, mixMusicVolume, mixError};

namespace {

void startFront(BackendId inner) {
    rec = Recorder();
    G_behindFront = inner;
    channelsDone = 0;
    musicDone = false;
    selectBackend(BACKEND_RECORD);
}

bool finishFile(const ReplaySummary& summary) {
    ReplayRecord footer;
    footer.kind = REPLAY_END;
    footer.summary = summary;
    footer.value = rec.frames;
    footer.hash = frameHash(rec.lastFrame);
    write(footer);
    const bool written = closeReplayFile(rec.file);
    rec.file = nullptr;
    return written;
}

}  // namespace

void startRecording(BackendId inner, ReplayFile* file) {
    startFront(inner);
    rec.session = true;
    rec.file = file;
}

bool finishRecording(const ReplaySummary& summary) {
    const bool written = finishFile(summary);
    selectBackend(G_behindFront);
    return written;
}

void startKeepingGames(BackendId inner) {
    startFront(inner);
    rec.inStartUp = true;
}

void startUpRecorded() {
    rec.inStartUp = false;
    rec.startUpFrames = rec.frames;
}

bool recordGame(ReplayFile* file, const ReplayHeader& header) {
    if (!startReplayFile(file, header)) return false;
    rec.file = file;
    for (const ReplayRecord& record : rec.startUp) write(record);
    rec.frames = rec.startUpFrames;
    ReplayRecord start;
    start.kind = REPLAY_GAME_START;
    start.blobSize = GAME_START_BYTES;
    encodeGameStart(currentGameStart(rec.gameTicks, rec.keys), start.blob);
    write(start);
    return true;
}

bool finishGame(const ReplaySummary& summary) {
    return finishFile(summary);
}

void stopKeepingGames() {
    if (rec.file) closeReplayFile(rec.file);
    rec = Recorder();
    selectBackend(G_behindFront);
}
