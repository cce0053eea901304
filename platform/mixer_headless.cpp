/*
 * A mixer that makes no sound and only keeps track of when each sound would end. Loading a file
 * keeps just its length, and playing notes an end time on a channel or starts counting through the
 * music. Time arrives through onClock, called by the headless clock's listener and by catchUp,
 * which the playing and stopping calls run first. Whatever has run out by then is cleared and its
 * hook told. Everything shares the one state, and playing or loading needs the mixer open.
 */
#include <cstdarg>
#include <cstdio>

#include "platform/headless.h"
#include "platform/mixer.h"
#include "platform/mixer_headless.h"
#include "platform/mixer_volumes.h"
#include "platform/wav_check.h"

// All that is kept of a sound is its length; the load calls create these and the free calls delete
// them.
struct SoundChunk {
    uint32_t ms;
};
struct SoundMusic {
    uint32_t ms;
};

namespace {

constexpr int DEFAULT_CHANNELS = 8;  // what SDL_mixer allocates when the device opens
constexpr int FOREVER = -1;

struct Channel {
    const SoundChunk* chunk = nullptr;  // null while free
    // A time on the clock, not a length; it means nothing while the channel is free.
    uint32_t end = 0;
};

// Music can pause, loop and fade, so it counts the time played instead of holding an end time as a
// channel does.
struct Music {
    const SoundMusic* current = nullptr;
    int passesLeft = 0;   // FOREVER, or the passes still to play including this one
    uint32_t played = 0;  // into the current pass
    bool paused = false;
    bool fading = false;
    uint32_t fadeLength = 0;
    uint32_t fadeLeft = 0;
};

struct MixerState {
    bool open = false;
    bool failOpen = false;
    uint32_t seen = 0;  // the clock when the mixer last looked
    int channelCount = 0;
    Channel channels[MIXER_CHANNELS];
    Music music;
    MixerVolumes volumes;
    MusicHook musicFinished = nullptr;
    ChannelHook channelFinished = nullptr;
    char error[256] = "";
};
MixerState state;

void setError(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vsnprintf(state.error, sizeof state.error, format, args);
    va_end(args);
}

// The hook may start new sounds, so the channel is free before it is told.
void endChannel(int i) {
    state.channels[i].chunk = nullptr;
    if (state.channelFinished) state.channelFinished(i);
}

void endMusic() {
    // Cleared before the hook is told, so that music the hook starts is not wiped afterwards.
    state.music = Music();
    if (state.musicFinished) state.musicFinished();
}

void settleChannels(uint32_t now) {
    for (int i = 0; i < state.channelCount; ++i) {
        if (state.channels[i].chunk && state.channels[i].end <= now) endChannel(i);
    }
}

// Music of 1000 ms with 2 passes left, moved on by 2500 ms, uses up one pass, has 1500 ms over,
// and ends in the second. Looping forever, it would stand 500 ms into a pass instead.
void advanceMusic(uint32_t elapsed) {
    Music& m = state.music;
    // Paused music does not fade either. Music of no length still counts as playing until the
    // clock moves.
    if (!m.current || m.paused || elapsed == 0) return;
    if (m.fading) {
        if (elapsed >= m.fadeLeft) return endMusic();
        m.fadeLeft -= elapsed;
    }
    m.played += elapsed;
    while (m.played >= m.current->ms) {
        if (m.passesLeft == 1) return endMusic();
        if (m.current->ms == 0) return;  // an empty loop never ends
        if (m.passesLeft != FOREVER) --m.passesLeft;
        m.played -= m.current->ms;
    }
}

// Tells no hook: these sounds belong to a clock that has since started over.
void stopEverything() {
    for (Channel& c : state.channels) c.chunk = nullptr;
    state.music = Music();
}

void onClock(uint32_t now) {
    if (!state.open) return;
    uint32_t elapsed = now - state.seen;
    // Moved on before any hook runs: a hook that calls the mixer comes back here through catchUp,
    // and the same time would be counted twice.
    state.seen = now;
    advanceMusic(elapsed);
    settleChannels(now);
}

// The device stays open for the whole run, but a headlessReset rewinds the clock and drops our
// listener; pick the clock up again before every call.
void catchUp() {
    if (!state.open) return;
    uint32_t now = headlessNow();
    // Without this, the unsigned difference in onClock would wrap: from 5000 back to 0 would pass
    // for over four billion ms.
    if (now < state.seen) {
        stopEverything();
        state.seen = now;
    }
    headlessSetClockListener(onClock);
    onClock(now);
}

// Catching up first also makes state.seen the present time, which headlessPlayChunk counts from.
bool requireOpen() {
    catchUp();
    if (!state.open) setError("Audio device hasn't been opened");
    return state.open;
}

bool headlessOpen() {
    if (state.failOpen) {
        setError("No audio device available");
        return false;
    }
    state.open = true;
    // Time that passed before the device opened must not count as played.
    state.seen = headlessNow();
    headlessSetClockListener(onClock);
    for (Channel& c : state.channels) c = Channel();
    state.volumes.setFull(0, MIXER_CHANNELS);
    state.channelCount = DEFAULT_CHANNELS;
    return true;
}

bool headlessIsOpen() {
    return state.open;
}

int headlessAllocateChannels(int count) {
    catchUp();
    if (count < 0) return state.channelCount;
    if (count > MIXER_CHANNELS) count = MIXER_CHANNELS;
    // Sounds on the channels given up end as if they had run out, hook included.
    for (int i = count; i < state.channelCount; ++i) {
        if (state.channels[i].chunk) endChannel(i);
    }
    // Both ranges start from the old count, so it is replaced only after them.
    for (int i = state.channelCount; i < count; ++i) state.channels[i] = Channel();
    state.volumes.setFull(state.channelCount, count);
    state.channelCount = count;
    return count;
}

// The same check as the SDL mixer's, so this one refuses exactly what that one refuses.
bool readLength(const char* path, WavUse use, uint32_t* ms) {
    if (!requireOpen()) return false;
    WavFormat format;
    const char* refusal = checkWavFile(path, use, &format);
    if (refusal) setError("%s", refusal);
    *ms = format.lengthMs;
    return !refusal;
}

SoundChunk* headlessLoadChunk(const char* path) {
    uint32_t ms = 0;
    return readLength(path, WAV_SOUND, &ms) ? new SoundChunk{ms} : nullptr;
}

SoundMusic* headlessLoadMusic(const char* path) {
    uint32_t ms = 0;
    return readLength(path, WAV_MUSIC, &ms) ? new SoundMusic{ms} : nullptr;
}

// As SDL_mixer does, freeing what plays stops it without telling the hooks.
void headlessFreeChunk(SoundChunk* chunk) {
    // Sounds already due end normally here, with their hook; only those still playing are cut
    // silently.
    catchUp();
    for (Channel& c : state.channels) {
        if (chunk && c.chunk == chunk) c.chunk = nullptr;
    }
    delete chunk;
}

void headlessFreeMusic(SoundMusic* music) {
    catchUp();
    // advanceMusic reads the length through this pointer, so it must go before the music is
    // deleted.
    if (music && state.music.current == music) state.music = Music();
    delete music;
}

int headlessPlayChunk(SoundChunk* chunk) {
    if (!requireOpen()) return -1;
    if (!chunk) {
        setError("Tried to play a NULL chunk");
        return -1;
    }
    for (int i = 0; i < state.channelCount; ++i) {
        Channel& c = state.channels[i];
        if (c.chunk) continue;
        c.chunk = chunk;
        // A 250 ms sound started at 1000 ends at the first look at the clock from 1250 on.
        c.end = state.seen + chunk->ms;
        return i;
    }
    setError("No free channels available");
    return -1;
}

// SDL_mixer lets a fade-out finish, hook and all, before it starts the next music.
int headlessPlayMusic(SoundMusic* music, int loops) {
    if (!requireOpen()) return -1;
    if (!music) {
        setError("music parameter was NULL");
        return -1;
    }
    if (state.music.fading) endMusic();
    // Music that was not fading is replaced without its hook being told. Anything the fade's hook
    // has just started is replaced too.
    state.music = Music();
    state.music.current = music;
    // 0 and 1 both mean a single pass, 3 means three, and -1 is FOREVER.
    state.music.passesLeft = loops == 0 ? 1 : loops;
    return 0;
}

void headlessHookMusicFinished(MusicHook hook) {
    state.musicFinished = hook;
}
void headlessChannelFinished(ChannelHook hook) {
    state.channelFinished = hook;
}

void headlessPauseMusic() {
    // The time up to now still counts as played, so it is added before the flag stops the count.
    catchUp();
    state.music.paused = true;
}

void headlessResumeMusic() {
    // Caught up while still paused, so the time spent in the pause is dropped and not played.
    catchUp();
    state.music.paused = false;
}

// A fade already under way keeps the share of it that is done, as SDL_mixer does.
int headlessFadeOutMusic(int ms) {
    catchUp();
    Music& m = state.music;
    if (!m.current) return 0;
    if (ms <= 0) {
        endMusic();
        return 1;
    }
    uint32_t length = static_cast<uint32_t>(ms);
    // With 250 of 1000 ms left, a new fade of 400 ms has 250 * 400 / 1000 = 100 ms to go. The
    // product is taken in 64 bits so it cannot overflow, and the divisor is never 0 because
    // lengths of 0 or less returned above.
    m.fadeLeft =
        m.fading ? static_cast<uint32_t>(uint64_t{m.fadeLeft} * length / m.fadeLength) : length;
    m.fadeLength = length;
    m.fading = true;
    return 1;
}

int headlessHaltMusic() {
    catchUp();
    // Unlike freeing the music, halting it does tell the hook.
    if (state.music.current) endMusic();
    return 0;
}

int headlessPlayingMusic() {
    // May itself end the music and call the hook, so a loop that only polls this still sees the
    // end.
    catchUp();
    return state.music.current ? 1 : 0;
}

int headlessChannelVolume(int channel, int volume) {
    return state.volumes.channel(channel, volume, state.channelCount);
}

int headlessMusicVolume(int volume) {
    return state.volumes.musicVolume(volume);
}

const char* headlessError() {
    return state.error;
}

}  // namespace

const MixerBackend G_headlessMixer = {headlessOpen,
                                      headlessIsOpen,
                                      headlessAllocateChannels,
                                      headlessLoadChunk,
                                      headlessLoadMusic,
                                      headlessFreeChunk,
                                      headlessFreeMusic,
                                      headlessPlayChunk,
                                      headlessPlayMusic,
                                      headlessHookMusicFinished,
                                      headlessChannelFinished,
                                      headlessPauseMusic,
                                      headlessResumeMusic,
                                      headlessFadeOutMusic,
                                      headlessHaltMusic,
                                      headlessPlayingMusic,
                                      headlessChannelVolume,
                                      headlessMusicVolume,
                                      headlessError};

// Puts the mixer back as at program start: closed, with no hooks and the window's own mixer in its
// place. Chunks and music already loaded are not freed.
void headlessMixerReset() {
    state = MixerState();
    headlessSetClockListener(nullptr);
    G_mixers[WINDOW_BACKEND] = WINDOW_MIXER;
}

// A failing open stood for the missing device, which this mixer does without.
void useSilentMixer() {
    state.failOpen = false;
    G_mixers[WINDOW_BACKEND] = &G_headlessMixer;
}

// Takes effect at the next open; a mixer already open stays open.
void headlessMixerFailOpen(bool fail) {
    state.failOpen = fail;
}

// Does not catch up, so the answer dates from the mixer's last look at the clock.
const SoundMusic* headlessCurrentMusic() {
    return state.music.current;
}

int headlessChannelsPlaying(const SoundChunk* chunk) {
    catchUp();
    int count = 0;
    // Free channels hold null, so a null chunk must be ruled out or it would count them.
    for (int i = 0; i < state.channelCount; ++i) count += chunk && state.channels[i].chunk == chunk;
    return count;
}
