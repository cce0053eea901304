/*
 * Keeps volumes by exchange: a call that sets one answers the value from before it, clamped when
 * it was stored.
 */
#include "platform/mixer_volumes.h"

MixerVolumes::MixerVolumes() {
    setFull(0, MIXER_CHANNELS);
}

void MixerVolumes::setFull(int from, int to) {
    for (int i = from; i < to; ++i) channels[i] = MIXER_MAX_VOLUME;
}

namespace {

int exchange(int* kept, int volume) {
    const int previous = *kept;
    if (volume >= 0) *kept = volume > MIXER_MAX_VOLUME ? MIXER_MAX_VOLUME : volume;
    return previous;
}

}  // namespace

int MixerVolumes::channel(int which, int volume, int count) {
    // count alone bounds the index, so it must not exceed MIXER_CHANNELS.
    if (which >= 0) return which < count ? exchange(&channels[which], volume) : 0;
    if (count == 0) return 0;
    int sum = 0;
    // Sums the old volumes: channels at 128 and 65 set to 10 answer 96, rounded down.
    for (int i = 0; i < count; ++i) sum += exchange(&channels[i], volume);
    return sum / count;
}

int MixerVolumes::musicVolume(int volume) {
    return exchange(&music, volume);
}

void setPlayerVolumes(int effects, int music) {
    G_playerVolumes = {effects, music};
}
