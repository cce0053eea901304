#include <algorithm>
#include <cstring>

#include "platform/backend_front.h"
#include "platform/frame_hash.h"
#include "platform/game_start.h"
#include "platform/mixer.h"
#include "platform/playback.h"

namespace {

// Once the replay is over, each answer of the clock is this much later, so that no wait of the
// game's lasts while it quits.
constexpr uint32_t AFTER_END_STEP_MS = 1;
// A paced wait looks at the display this often, so that Escape stops it at once.
constexpr uint32_t PACE_LOOK_MS = 10;

struct Playback {
    ReplayReading reading;  // its place is past the record ahead
    bool paced = false;
    // The record ahead of the game, decoded once, and the one taken before it, which its taker
    // reads until the next is taken.
    ReplayRecord records[2];
    int ahead = 0;
    bool hasAhead = false;
    bool playing = false;
    uint8_t keys[KEY_COUNT] = {};
    uint8_t noKeys[KEY_COUNT] = {};
    uint32_t clock = 0;
    uint32_t frames = 0;
    uint16_t lastFrame[SCREEN_PIXELS] = {};
    uint32_t differsAt = 0;
    bool stopped = false;
    bool paceStarted = false;
    uint32_t realBase = 0;
    uint32_t recordedBase = 0;
    ChannelHook channelHook = nullptr;
    MusicHook musicHook = nullptr;
    uint8_t sound = 0;  // what a loaded sound points at; nothing ever reads it
};
Playback pb;

const PlatformBackend& display() {
    return behindFront();
}

void noteDifference(uint32_t frame) {
    if (!pb.differsAt || frame < pb.differsAt) pb.differsAt = frame;
}

// The frame being made is the first that cannot be the recorded one.
void goneAstray() {
    noteDifference(pb.frames + 1);
    pb.playing = false;
}

// A complete replay holds the whole session: a game that wants more has gone astray.
void usedUp() {
    if (pb.reading.info.complete)
        goneAstray();
    else
        pb.playing = false;
}

const ReplayRecord& ahead() {
    return pb.records[pb.ahead];
}

// A file changed since it was checked ends, incomplete, where it no longer reads as it did.
void readAhead() {
    pb.hasAhead = nextReplayRecord(&pb.reading, &pb.records[pb.ahead]);
    if (pb.reading.changed) pb.reading.info.complete = false;
}

// Takes the record ahead, and reads the next into the other slot.
const ReplayRecord* consume() {
    const ReplayRecord* taken = &ahead();
    pb.ahead ^= 1;
    readAhead();
    return taken;
}

bool fits(ReplayKind recorded, ReplayKind asked) {
    return recorded == asked || (asked == REPLAY_PRESENT && showsFrame(recorded));
}

// The answer to a call of this kind, or null when the replay has none (any more).
const ReplayRecord* take(ReplayKind kind) {
    if (!pb.playing) return nullptr;
    if (!pb.hasAhead) {
        usedUp();
        return nullptr;
    }
    if (!fits(ahead().kind, kind)) {
        goneAstray();
        return nullptr;
    }
    return consume();
}

bool finishedAhead() {
    return pb.hasAhead &&
           (ahead().kind == REPLAY_CHANNEL_DONE || ahead().kind == REPLAY_MUSIC_DONE);
}

// What finished after the call just answered reaches the game where it did when recorded.
void deliverFinished() {
    while (pb.playing && finishedAhead()) {
        const ReplayRecord* done = consume();
        if (done->kind == REPLAY_MUSIC_DONE) {
            if (pb.musicHook) pb.musicHook();
        } else if (pb.channelHook) {
            pb.channelHook(int(done->value));
        }
    }
}

// The player's Escape or the window's close stops the playback; a window that lost its
// picture gets the last frame again.
void watchDisplay() {
    const uint32_t requests = display().pump();
    if ((requests & REQUEST_REDRAW) && pb.frames) display().present(pb.lastFrame);
    if (!(requests & REQUEST_QUIT) && !display().keyboard()[KEY_ESCAPE]) return;
    pb.stopped = pb.stopped || pb.playing;
    pb.playing = false;
}

void paceTo(uint32_t recorded) {
    if (!pb.paceStarted) {
        pb.paceStarted = true;
        pb.realBase = display().ticks();
        pb.recordedBase = recorded;
        return;
    }
    const uint32_t due = recorded - pb.recordedBase;
    for (uint32_t passed; pb.playing && (passed = display().ticks() - pb.realBase) < due;) {
        display().delay(std::min(due - passed, PACE_LOOK_MS));
        watchDisplay();
    }
}

void playPresent(const uint16_t* frame) {
    const ReplayRecord* record = take(REPLAY_PRESENT);
    if (!record) return;
    ++pb.frames;
    if (record->kind == REPLAY_CHECKPOINT && frameHash(frame) != record->hash)
        noteDifference(pb.frames);
    memcpy(pb.lastFrame, frame, sizeof pb.lastFrame);
    display().present(frame);
    deliverFinished();
}

uint32_t playPump() {
    watchDisplay();
    const ReplayRecord* record = take(REPLAY_PUMP);
    if (!record) return REQUEST_QUIT;
    for (int i = 0; i < record->changeCount; ++i)
        pb.keys[record->changes[i] >> 1] = record->changes[i] & 1;
    const uint32_t requests = record->value;
    deliverFinished();
    return requests;
}

const uint8_t* playKeyboard() {
    return pb.playing ? pb.keys : pb.noKeys;
}

uint32_t playTicks() {
    const ReplayRecord* record = take(REPLAY_TICKS);
    if (!record) return pb.clock += AFTER_END_STEP_MS;
    pb.clock += record->value;
    deliverFinished();
    if (pb.paced) paceTo(pb.clock);
    return pb.clock;
}

void playDelay(uint32_t ms) {
    const ReplayRecord* record = take(REPLAY_DELAY);
    if (!record) return;
    if (record->value != ms) return goneAstray();
    deliverFinished();
}

// The recorded answer of a mixer call, or the one given once the replay is over.
int32_t answer(MixerCall call, int32_t afterEnd) {
    const ReplayRecord* record = take(REPLAY_MIXER);
    if (record && record->call != call) goneAstray();
    if (!record || !pb.playing) return afterEnd;
    const int32_t recorded = record->answer;
    deliverFinished();
    return recorded;
}

template <typename T>
T* loaded(MixerCall call) {
    return answer(call, 0) ? reinterpret_cast<T*>(&pb.sound) : nullptr;
}

bool mixOpen() {
    return answer(MIX_OPEN, 1);
}
bool mixIsOpen() {
    return answer(MIX_IS_OPEN, 1);
}
int mixAllocate(int count) {
    return answer(MIX_ALLOCATE, count);
}
SoundChunk* mixLoadChunk(const char*) {
    return loaded<SoundChunk>(MIX_LOAD_CHUNK);
}
SoundMusic* mixLoadMusic(const char*) {
    return loaded<SoundMusic>(MIX_LOAD_MUSIC);
}
void mixFreeChunk(SoundChunk*) {
    answer(MIX_FREE_CHUNK, 0);
}
void mixFreeMusic(SoundMusic*) {
    answer(MIX_FREE_MUSIC, 0);
}
int mixPlayChunk(SoundChunk*) {
    return answer(MIX_PLAY_CHUNK, -1);
}
int mixPlayMusic(SoundMusic*, int) {
    return answer(MIX_PLAY_MUSIC, -1);
}
void mixHookMusic(MusicHook hook) {
    pb.musicHook = hook;
    answer(MIX_HOOK_MUSIC, 0);
}
void mixHookChannel(ChannelHook hook) {
    pb.channelHook = hook;
    answer(MIX_HOOK_CHANNEL, 0);
}
void mixPause() {
    answer(MIX_PAUSE, 0);
}
void mixResume() {
    answer(MIX_RESUME, 0);
}
int mixFadeOut(int) {
    return answer(MIX_FADE_OUT, 0);
}
int mixHalt() {
    return answer(MIX_HALT, 0);
}
int mixPlaying() {
    return answer(MIX_PLAYING, 0);
}
int mixChannelVolume(int, int) {
    return answer(MIX_CHANNEL_VOLUME, 0);
}
int mixMusicVolume(int) {
    return answer(MIX_MUSIC_VOLUME, 0);
}
const char* mixError() {
    return "a replay plays no sound";
}

}  // namespace

const PlatformBackend G_replayBackend = {frontOpen,    frontClose, playPresent, playPump,
                                         playKeyboard, playTicks,  playDelay,   frontError,
                                         frontAlert,   frontQuit};

const MixerBackend G_replayMixer = {mixOpen,          mixIsOpen,      mixAllocate,    mixLoadChunk,
                                    mixLoadMusic,     mixFreeChunk,   mixFreeMusic,   mixPlayChunk,
                                    mixPlayMusic,     mixHookMusic,   mixHookChannel, mixPause,
                                    mixResume,        mixFadeOut,     mixHalt,        mixPlaying,
                                    mixChannelVolume, mixMusicVolume, mixError};

void startPlayback(BackendId display, ReplaySource* source, const ReplayInfo& info, bool paced) {
    pb = Playback();
    G_behindFront = display;
    startReading(source, info, &pb.reading);
    pb.paced = paced;
    readAhead();
    pb.playing = true;
    selectBackend(BACKEND_REPLAY);
}

PlaybackResult finishPlayback() {
    // A game that ended before its replay did has gone astray as well.
    if (pb.playing && pb.hasAhead) goneAstray();
    const uint64_t lastHash = frameHash(pb.lastFrame);
    const ReplayInfo& info = pb.reading.info;
    if (info.complete && !pb.stopped && !pb.differsAt && lastHash != info.lastHash)
        noteDifference(pb.frames);
    selectBackend(G_behindFront);
    PlaybackResult result;
    result.frames = pb.frames;
    result.lastHash = lastHash;
    result.differsAt = pb.differsAt;
    result.stopped = pb.stopped;
    result.complete = info.complete;
    result.changed = pb.reading.changed;
    return result;
}

uint32_t playbackClock() {
    return pb.clock;
}

bool takeGameStart() {
    if (!pb.playing || !pb.hasAhead || ahead().kind != REPLAY_GAME_START) return false;
    GameStart start;
    if (!decodeGameStart(ahead().blob, ahead().blobSize, &start)) return false;
    consume();
    restoreGameStart(start);
    memcpy(pb.keys, start.keys, sizeof pb.keys);
    pb.clock = start.clock;
    // The time spent before the game is not in the replay: the pace starts again here.
    pb.paceStarted = false;
    deliverFinished();
    return true;
}

void endReplayedGame() {
    if (pb.playing && pb.hasAhead) goneAstray();
    pb.playing = false;
}
