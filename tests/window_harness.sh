# Sourced by the tests that run the real game: a private virtual X display, the game started in
# it, keys pressed as a player would, the checks on how it ends, and a clean-up that ends the
# game and the display whatever way the test stops.
set -euo pipefail

SCRATCH=$(mktemp -d "${TMPDIR:-/tmp}/velmora-window.XXXXXX")
XVFB_PID=""
GAME_PID=""

fail() {
    echo "FAIL: $*"
    exit 1
}

# A game still running when the test stops, whatever the reason, is killed outright.
cleanup() {
    if [ -n "$GAME_PID" ]; then
        kill -KILL "$GAME_PID" 2>/dev/null || true
        wait "$GAME_PID" 2>/dev/null || true
    fi
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    rm -rf "$SCRATCH"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (./test.sh installs it)"
    done
}

# render_frames SCRIPT FRAME=NAME.png...: velmora-dev plays the key script given as text headless
# in $SCRATCH/frames, where it saves the frames named, which the window's screenshots are held
# against (velmora-dev and the sounds as the test was given them, in VELMORA_DEV and SFX_DIR).
render_frames() {
    local script=$1 shots=() shot
    shift
    mkdir -p "$SCRATCH/frames"
    printf '%s\n' "$script" >"$SCRATCH/frames/keys.txt"
    ln -sfn "$SFX_DIR" "$SCRATCH/frames/sfx"
    for shot in "$@"; do shots+=(--shot "$shot"); done
    (cd "$SCRATCH/frames" && "$VELMORA_DEV" run keys.txt --max-ms 10000 "${shots[@]}" >run.log) ||
        fail "velmora-dev run failed: $(cat "$SCRATCH/frames/run.log")"
    for shot in "$@"; do
        [ -f "$SCRATCH/frames/${shot#*=}" ] || fail "velmora-dev saved no ${shot#*=}"
    done
}

# start_display [WIDTHxHEIGHT]: starts Xvfb, with a screen of that size (800x600 unless given), on
# a free display number and exports DISPLAY. Xvfb left to pick a number itself tries the numbers
# in use too, and can take over another server's socket on the way, sending one test's game to
# another test's display; so the tests take turns to choose a number nobody holds and start their
# server on it. Without -noreset the server resets when its last client leaves, and a game
# started at that moment finds no display.
start_display() {
    require_tools Xvfb xdotool flock
    exec 9>"${TMPDIR:-/tmp}/velmora-xvfb.lock"
    flock 9
    local display=0
    while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -noreset -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp 3>"$SCRATCH/display" \
        9>&- >"$SCRATCH/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        if [ -s "$SCRATCH/display" ]; then
            export DISPLAY=":$display"
            exec 9>&-
            return 0
        fi
        kill -0 "$XVFB_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$SCRATCH/xvfb.log"
    fail "Xvfb did not start"
}

# start_game DIR COMMAND...: runs the game silently in DIR, its output in $SCRATCH/game.log.
# Under AddressSanitizer leaks are not counted here: the display libraries SDL loads (D-Bus, the
# GL driver, unloaded again at exit) keep allocations of their own. The game's memory is checked
# for leaks by the headless suite; address errors still fail these runs. A script's background
# job starts with SIGINT ignored, which the game would keep; from a terminal Ctrl-C reaches it,
# and so it does here.
start_game() {
    local dir=$1
    shift
    (cd "$dir" && SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        exec env --default-signal=INT "$@") >"$SCRATCH/game.log" 2>&1 </dev/null &
    GAME_PID=$!
}

# new_game DIR [ARGS...]: a fresh directory beside sfx/ (SFX_DIR), the game ($VELMORA) started
# there with ARGS and its window focused.
new_game() {
    local dir=$1
    shift
    mkdir -p "$dir"
    ln -sfn "$SFX_DIR" "$dir/sfx"
    start_game "$dir" "$VELMORA" "$@"
    focus_window
}

# Waits for the game's window, gives it the keyboard and sets WINDOW.
focus_window() {
    local tries status=0
    WINDOW=""
    for ((tries = 0; tries < 300; tries++)); do
        WINDOW=$(xdotool search --onlyvisible --class velmora 2>/dev/null | head -n 1) || true
        [ -n "$WINDOW" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$WINDOW" ]; then
        cat "$SCRATCH/game.log"
        kill -0 "$GAME_PID" 2>/dev/null && fail "the game's window did not appear"
        wait "$GAME_PID" || status=$?
        GAME_PID=""
        fail "the game ended with status $status before its window appeared"
    fi
    xdotool windowfocus --sync "$WINDOW"
}

# expect_screen WHAT FRAME.png...: screenshots until one matches any of the frames, which lie in
# $SCRATCH/frames; COMPARE_OPTIONS are handed to compare-window (the scale, the screen's size).
# The game draws as fast as it can, so this only waits for it to reach the screen the keys
# asked for.
COMPARE_OPTIONS=()
expect_screen() {
    local what=$1 shot="$SCRATCH/$1.png" tries frame report
    shift
    for ((tries = 0; tries < 100; tries++)); do
        report=""
        if import -window "$WINDOW" "PNG24:$shot" 2>/dev/null; then
            for frame in "$@"; do
                report+=$("$VELMORA_DEV" compare-window "$shot" "$SCRATCH/frames/$frame" \
                    "${COMPARE_OPTIONS[@]}") && return 0
                report+=$'\n'
            done
        fi
        sleep 0.1
    done
    fail "the window never showed the $what:"$'\n'"$report"
}

# fought FILE: the trace in FILE shows the boss warning giving way to the fight.
fought() {
    awk '/^trace: [0-9]+ phase 2$/ { warned = 1 } warned && /^trace: [0-9]+ phase 3$/ { fought = 1 }
        END { exit !fought }' "$1"
}

# play_to_the_fight DIR [MEASURE]: holds fire and Enter (Enter answers every continue prompt)
# until the first boss fight has started, then lets them go. With them held the fight starts
# 190 s into the game (tests/replay_test.cpp); the session being recorded in DIR/session.vrp,
# flushed as it goes, is copied and played headless now and then to see whether the game is
# there yet, so that a slow machine only takes longer. MEASURE, a command, is run just before
# and just after each copy: NOT_YET_AT is what it said before the last copy without the fight,
# FOUGHT_BY what it said after the first copy with it.
play_to_the_fight() {
    local dir=$1 measure=${2:-true} before after waited=$FIRST_LOOK_SECONDS
    NOT_YET_AT=""
    xdotool keydown i keydown Return
    sleep "$FIRST_LOOK_SECONDS"
    for (( ; ; waited += LOOK_EVERY_SECONDS)); do
        ((waited < MOST_SECONDS)) || fail "the fight had not started after $waited s of play"
        before=$($measure)
        cp "$dir/session.vrp" "$dir/so_far.vrp"
        after=$($measure)
        (cd "$dir" && "$VELMORA_DEV" replay so_far.vrp --trace >so_far.log 2>&1) || true
        fought "$dir/so_far.log" && break
        NOT_YET_AT=$before
        sleep "$LOOK_EVERY_SECONDS"
    done
    FOUGHT_BY=$after
    xdotool keyup i keyup Return
}
FIRST_LOOK_SECONDS=180
LOOK_EVERY_SECONDS=2
MOST_SECONDS=480

# Held long enough for the game to see it in a keyboard pump, released the same way.
press() {
    xdotool keydown "$1"
    sleep 0.15
    xdotool keyup "$1"
    sleep 0.15
}

hold() {
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

# Holds Escape until the game has ended, as a player leaving a game holds it through the title;
# the game must end with status 0.
quit_with_escape() {
    local tries
    xdotool keydown Escape
    for ((tries = 0; tries < 300; tries++)); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
    xdotool keyup Escape
    expect_status_zero ""
}

# expect_status_zero WHEN: the game has ended; its status must be 0 (WHEN ends the message).
expect_status_zero() {
    local status=0
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    if [ "$status" -ne 0 ]; then
        cat "$SCRATCH/game.log"
        fail "the game ended with status $status$1"
    fi
}

# What a window manager sends when the player closes the window: WM_DELETE_WINDOW in a
# WM_PROTOCOLS client message (xdotool's windowclose destroys the window instead).
close_window() {
    /usr/bin/python3 - "$WINDOW" <<'EOF'
import sys
from Xlib import X, display
from Xlib.protocol import event

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
protocols = screen.intern_atom("WM_PROTOCOLS")
delete = screen.intern_atom("WM_DELETE_WINDOW")
message = event.ClientMessage(window=window, client_type=protocols,
                              data=(32, [delete, X.CurrentTime, 0, 0, 0]))
window.send_event(message, event_mask=X.NoEventMask)
screen.flush()
EOF
}

# ask_to_quit close|TERM|INT: closes the window or sends the game that signal.
ask_to_quit() {
    if [ "$1" = close ]; then
        close_window
    else
        kill -"$1" "$GAME_PID"
    fi
}

QUICK_END_SECONDS=10
# expect_quick_end WHAT [SECONDS]: the game ends with status 0 promptly, or within SECONDS. A quit
# takes 130 to 420 ms here, and went past 3 s with the sanitizer suite and four window tests
# sharing the machine; the bound is generous so that a loaded machine never fails it, and a
# request the game missed still fails it.
expect_quick_end() {
    local seconds=${2:-$QUICK_END_SECONDS}
    local deadline=$((${EPOCHREALTIME/./} + seconds * 1000000))
    while kill -0 "$GAME_PID" 2>/dev/null && ((${EPOCHREALTIME/./} < deadline)); do
        sleep 0.02
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within $seconds s of $1"
    expect_status_zero " after $1"
}

# The CPU time, user and system, the game has used so far, in milliseconds.
game_cpu_ms() {
    local fields
    read -r -a fields <"/proc/$GAME_PID/stat"
    echo $(((fields[13] + fields[14]) * 1000 / $(getconf CLK_TCK)))
}

# expect_idle WHAT SECONDS MAX_MS: the game uses at most MAX_MS of CPU over SECONDS.
expect_idle() {
    local before after
    before=$(game_cpu_ms)
    sleep "$2"
    after=$(game_cpu_ms)
    echo "CPU time over $2 s at $1: $((after - before)) ms"
    ((after - before <= $3)) || fail "the game used $((after - before)) ms of CPU in $2 s at $1"
}

# expect_config FILE "B0 B1 ... B6": the settings file holds exactly these seven bytes.
expect_config() {
    [ -f "$1" ] || fail "there is no $1"
    local bytes
    bytes=$(od -An -tu1 -v "$1" | xargs)
    [ "$bytes" = "$2" ] || fail "$1 holds '$bytes', not '$2'"
}
