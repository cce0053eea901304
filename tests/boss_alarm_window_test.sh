#!/usr/bin/env bash
# The boss warning's alarm in the real game's sound, through SDL's disk audio driver, which writes
# what the mixer plays to a file (raw signed 16-bit stereo at 22050 Hz). With the effects' volume
# up the ship plays to the first boss: its alarm is heard once, when the warning gives way to the
# fight, and not again; and the warning lasts as long as the alarm, as in a silent game. The
# session, recorded meanwhile, plays back headless to "match": the frames are those of a game
# without sound.
#
# usage: boss_alarm_window_test.sh VELMORA VELMORA_DEV SFX_DIR
VELMORA=$1
VELMORA_DEV=$2
SFX_DIR=$3
source "$(dirname "${BASH_SOURCE[0]}")/window_harness.sh"
require_tools /usr/bin/python3

# The real mixer starts and ends a sound within a buffer (1024 samples, 46 ms: under 3 of the
# game's frames) of when it is asked, and finds the end as it mixes ahead; the silent mixer counts
# the alarm on the game's clock and ends it at a frame's pump. With sound the warning has lasted
# 212 to 215 frames here, silently 218.
WARNING_SLACK_FRAMES=8
ALARM="$SFX_DIR/boss_alert.wav"
# The alarm's end is found by the mixer in the buffer that holds it or the next (two buffers of
# 4096 bytes), and the frame that sees it is in the recording by two frames later (1470 bytes of
# sound each).
IN_HAND_BYTES=$((2 * 4096 + 3 * 1470))

# The start, in bytes of RAW, of each place where the sound of WAV plays in it (its left
# channel held against the sound, normalised, at a quarter of the rate; the ship's shots mixed in
# lower the match but leave it far above that of any other sound).
places_of() {
    /usr/bin/python3 - "$@" <<'PY'
import sys, wave
import numpy as np
raw_path, wav_path = sys.argv[1], sys.argv[2]
STEP, FOUND = 4, 0.5
def reduced(samples):
    samples = samples[: len(samples) // STEP * STEP].astype(np.float64)
    return samples.reshape(-1, STEP).mean(axis=1)
heard = reduced(np.fromfile(raw_path, dtype="<i2")[0::2])
with wave.open(wav_path) as w:
    sound = reduced(np.frombuffer(w.readframes(w.getnframes()), dtype="<i2"))
n = len(sound)
size = 1 << (len(heard) + n).bit_length()
product = np.fft.irfft(np.fft.rfft(heard, size) * np.conj(np.fft.rfft(sound, size)), size)
energy = np.concatenate(([0.0], np.cumsum(heard * heard)))
window = np.sqrt(np.maximum(energy[n:] - energy[: len(energy) - n], 1e-9))
match = product[: len(window)] / (window * np.linalg.norm(sound))
at = 0
while at < len(match):
    if match[at] < FOUND:
        at += 1
        continue
    best = at + int(np.argmax(match[at : at + n]))
    print(best * STEP * 4, round(float(match[best]), 2))
    at = best + n
PY
}

# The frames from the boss warning to the fight in the trace FILE.
warning_frames() {
    awk '$3 == "phase" && $4 == 2 { warned = $2 } $3 == "phase" && $4 == 3 && warned { print $2 - warned; exit }' "$1"
}

bytes_written() {
    stat -c %s "$SOUND"
}

start_display
game="$SCRATCH/game"
SOUND="$game/sound.raw"
mkdir -p "$game"
ln -sfn "$SFX_DIR" "$game/sfx"
start_game "$game" env SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$SOUND" \
    "$VELMORA" --record "$game/session.vrp" --volume 100
focus_window
press Return
press Return
sleep 1.5
play_to_the_fight "$game" bytes_written
quit_with_escape

(cd "$game" && "$VELMORA_DEV" replay session.vrp --trace >headless.log) ||
    fail "the headless playback ended with $?: $(tail -n 3 "$game/headless.log")"
last=$(tail -n 1 "$game/headless.log")
[[ "$last" =~ ^replay:\ frames=[0-9]+\ hash=[0-9a-f]{16}\ match$ ]] ||
    fail "the replay ended with '$last', not '... match'"
alarm_bytes=$(($(/usr/bin/python3 -c "import wave; print(wave.open('$ALARM').getnframes())") * 4))
places=$(places_of "$SOUND" "$ALARM")
echo "The alarm was found at (byte, match): ${places//$'\n'/; }"
[ -n "$places" ] && [ "$(wc -l <<<"$places")" = 1 ] || fail "the alarm was not heard once"
end=$((${places%% *} + alarm_bytes))
# By the first look with the fight the alarm had ended; before the last look without it, it had
# not, but for what the mixer and the recording keep in hand.
((end + IN_HAND_BYTES >= ${NOT_YET_AT:-0})) ||
    fail "the alarm ended at byte $end, before the warning could have (byte $NOT_YET_AT)"
((end <= FOUGHT_BY)) || fail "the alarm ended at byte $end, after the fight had started ($FOUGHT_BY)"

# The same play headless, where the silent mixer times the alarm on the game's clock.
mkdir -p "$SCRATCH/silent"
ln -sfn "$SFX_DIR" "$SCRATCH/silent/sfx"
printf '%s\n' "500 down Return" "700 up Return" "1500 down Return" "1700 up Return" \
    "2000 down I" "2000 down Return" "200000 quit" >"$SCRATCH/silent/keys.txt"
(cd "$SCRATCH/silent" && "$VELMORA_DEV" run keys.txt --trace --max-ms 300000 >run.log) ||
    fail "velmora-dev run failed: $(tail -n 3 "$SCRATCH/silent/run.log")"
sounded=$(warning_frames "$game/headless.log")
silent=$(warning_frames "$SCRATCH/silent/run.log")
((sounded >= silent - WARNING_SLACK_FRAMES && sounded <= silent + WARNING_SLACK_FRAMES)) ||
    fail "the warning lasted $sounded frames with sound, $silent in a silent game"
echo "The alarm sounded once, as the warning gave way to the fight; the warning lasted $sounded" \
    "frames, $silent in a silent game, and the session played back to match."
