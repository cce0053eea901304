#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/backend_front.h"
#include "platform/frame_hash.h"
#include "platform/game_start.h"
#include "platform/headless.h"
#include "platform/mixer.h"
#include "platform/playback.h"

namespace {

// Once the replay is over, each answer of the clock is this much later, so that no wait of the
// game's lasts while it quits.
constexpr uint32_t AFTER_END_STEP_MS = 1;
// A paced wait looks at the display this often, so that Escape stops it at once.
constexpr uint32_t PACE_LOOK_MS = 10;
// Left and Right move ten seconds of frames back or forward.
constexpr uint32_t SEEK_FRAMES = 600;
// As fast as it goes, the game makes hundreds of frames a second: the display is given one a
// refresh of the window at most, since presenting is what would cost.
constexpr uint32_t FASTEST_SHOW_MS = 16;
// The speeds Up and Down step through, times the recorded pace; 0 waits for nothing.
constexpr uint32_t SPEEDS[] = {1, 2, 4, 0};
constexpr int SPEED_COUNT = int(std::size(SPEEDS));

// The keys that steer a paced playback, as the display reads them (SDL scancodes).
enum WatchKey {
    WATCH_PAUSE,
    WATCH_FASTER,
    WATCH_SLOWER,
    WATCH_STEP,
    WATCH_BACK,
    WATCH_FORWARD,
    WATCH_START,
    WATCH_KEY_COUNT
};
constexpr uint16_t WATCH_SCANCODES[WATCH_KEY_COUNT] = {44, 82, 81, 55, 80, 79, 74};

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

// What the player chose of the playback; it outlasts a run of the session that starts again.
struct Watch {
    uint32_t from = 0;  // the first frame shown
    uint32_t to = 0;    // the last frame played, 0 for the end
    int speed = 0;      // of SPEEDS
    bool paused = false;
    uint32_t pauseAt = 0;  // one frame on: pause once it is shown
    bool goesBack = false;
    bool displayOpen = false;
    bool held[WATCH_KEY_COUNT] = {};
    uint32_t shown = 0;  // the frame the display holds, 0 for none yet
    uint32_t shownAt = 0;
};
Watch watch;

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

bool shownNow() {
    return pb.frames && pb.frames >= watch.from;
}

// The player steers only a paced playback, and once its picture is shown.
bool steerable() {
    return pb.paced && pb.playing && shownNow();
}

void showProgress() {
    if (!display().progress) return;
    PlaybackProgress progress;
    progress.frame = pb.frames;
    progress.frames = pb.reading.info.frames;
    progress.speed = SPEEDS[watch.speed];
    progress.paused = watch.paused;
    display().progress(progress);
}

// The headless display numbers the frame as the playback does, though it was not given those
// played unseen.
void show(const uint16_t* frame) {
    if (G_behindFront == BACKEND_HEADLESS) headlessSetFrameCount(pb.frames - 1);
    watch.shown = pb.frames;
    watch.shownAt = display().ticks();
    showProgress();
    display().present(frame);
}

bool showsTooOften() {
    return !SPEEDS[watch.speed] && !watch.paused && watch.shown &&
           display().ticks() - watch.shownAt < FASTEST_SHOW_MS;
}

void restartPace() {
    pb.paceStarted = false;
}

void togglePause() {
    watch.paused = !watch.paused;
    watch.pauseAt = 0;
    restartPace();
}
void faster() {
    watch.speed = std::min(watch.speed + 1, SPEED_COUNT - 1);
    restartPace();
}
void slower() {
    watch.speed = std::max(watch.speed - 1, 0);
    restartPace();
}
// Playing, this pauses at the next frame.
void step() {
    watch.paused = false;
    watch.pauseAt = pb.frames + 1;
}
// The game is asked to quit, and the session plays again from its start to there.
void goBackTo(uint32_t frame) {
    watch.from = frame;
    watch.goesBack = true;
    pb.playing = false;
}
// Ahead, the frames up to there are played unseen; behind, the session plays again.
void seekTo(uint32_t frame) {
    frame = std::clamp<uint32_t>(frame, 1, pb.reading.info.frames);
    if (frame > pb.frames)
        watch.from = frame;
    else if (frame < pb.frames)
        goBackTo(frame);
}
void forward() {
    seekTo(pb.frames + SEEK_FRAMES);
}
void back() {
    goBackTo(pb.frames > SEEK_FRAMES ? pb.frames - SEEK_FRAMES : 1);
}
void toStart() {
    goBackTo(1);
}
void (*const WATCH_ACTIONS[WATCH_KEY_COUNT])() = {togglePause, faster,  slower, step,
                                                  back,        forward, toStart};

// Each key acts as it goes down; paused, the picture is shown again with what changed.
void steer() {
    const uint8_t* keys = display().keyboard();
    for (int key = 0; key < WATCH_KEY_COUNT; ++key) {
        const bool down = keys[WATCH_SCANCODES[key]] != 0;
        const bool pressed = down && !watch.held[key];
        watch.held[key] = down;
        if (!pressed || !steerable()) continue;
        WATCH_ACTIONS[key]();
        if (watch.paused && shownNow())
            show(pb.lastFrame);
        else
            showProgress();
    }
}

// The player's Escape or the window's close stops the playback, even on its way back; a window
// that lost its picture gets the frame shown again.
void watchDisplay() {
    const uint32_t requests = display().pump();
    if ((requests & REQUEST_REDRAW) && shownNow()) show(pb.lastFrame);
    if (!(requests & REQUEST_QUIT) && !display().keyboard()[KEY_ESCAPE]) return steer();
    pb.stopped = pb.stopped || pb.playing || watch.goesBack;
    pb.playing = false;
    watch.goesBack = false;
}

// Paused, the recorded clock stands still, and the display is watched until the player goes on.
void hold() {
    if (!pb.playing || !watch.paused || !shownNow()) return;
    if (watch.shown != pb.frames) show(pb.lastFrame);
    printf("replay: paused at frame %u\n", pb.frames);
    fflush(stdout);
    while (pb.playing && watch.paused && shownNow()) {
        display().delay(PACE_LOOK_MS);
        watchDisplay();
    }
    restartPace();
}

// How long the answer at recorded is still to wait for at the chosen speed; frames that are
// not shown are not waited for.
uint32_t timeLeft(uint32_t recorded) {
    if (!pb.playing || pb.frames + 1 < watch.from || !SPEEDS[watch.speed]) {
        restartPace();
        return 0;
    }
    if (!pb.paceStarted) {
        pb.paceStarted = true;
        pb.realBase = display().ticks();
        pb.recordedBase = recorded;
        return 0;
    }
    const uint32_t due = (recorded - pb.recordedBase) / SPEEDS[watch.speed];
    const uint32_t passed = display().ticks() - pb.realBase;
    return passed < due ? due - passed : 0;
}

void paceTo(uint32_t recorded) {
    hold();
    for (uint32_t left; (left = timeLeft(recorded)) > 0;) {
        display().delay(std::min(left, PACE_LOOK_MS));
        watchDisplay();
        hold();
    }
}

void playPresent(const uint16_t* frame) {
    const ReplayRecord* record = take(REPLAY_PRESENT);
    if (!record) return;
    ++pb.frames;
    if (record->kind == REPLAY_CHECKPOINT && frameHash(frame) != record->hash)
        noteDifference(pb.frames);
    memcpy(pb.lastFrame, frame, sizeof pb.lastFrame);
    if (watch.pauseAt && pb.frames >= watch.pauseAt) {
        watch.paused = true;
        watch.pauseAt = 0;
    }
    if (shownNow() && !showsTooOften()) show(frame);
    if (watch.to && pb.frames >= watch.to) {
        pb.stopped = true;
        pb.playing = false;
        return;
    }
    deliverFinished();
    hold();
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

// A session that goes back keeps its display open for the next run.
bool playOpen() {
    if (!watch.displayOpen) watch.displayOpen = frontOpen();
    return watch.displayOpen;
}
void playClose() {
    if (watch.goesBack) return;
    watch.displayOpen = false;
    frontClose();
}
void playQuit() {
    if (!watch.goesBack) frontQuit();
}

}  // namespace

const PlatformBackend G_replayBackend = {playOpen,     playClose, playPresent, playPump,
                                         playKeyboard, playTicks, playDelay,   frontError,
                                         frontAlert,   playQuit};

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
    watch.goesBack = false;
    watch.pauseAt = 0;
    watch.shown = 0;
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

void seekPlayback(uint32_t frame) {
    if (steerable()) seekTo(frame);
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

void watchPlayback(uint32_t from, uint32_t to) {
    watch = Watch();
    watch.from = from;
    watch.to = to;
}

bool playbackGoesBack() {
    return watch.goesBack;
}
