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

# SDL turns SIGTERM into a quit event, which the game never reads: a game still running is killed.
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

# start_display [WIDTHxHEIGHT]: starts Xvfb, with a screen of that size (800x600 unless given), on
# a display number it picks itself and exports DISPLAY.
start_display() {
    require_tools Xvfb xdotool
    Xvfb -displayfd 3 -screen 0 "${1:-800x600}x24" -nolisten tcp 3>"$SCRATCH/display" \
        >"$SCRATCH/xvfb.log" 2>&1 </dev/null &
    XVFB_PID=$!
    local tries
    for ((tries = 0; tries < 100; tries++)); do
        if [ -s "$SCRATCH/display" ]; then
            export DISPLAY=":$(head -n 1 "$SCRATCH/display")"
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
# for leaks by the headless suite; address errors still fail these runs.
start_game() {
    local dir=$1
    shift
    (cd "$dir" && SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        exec "$@") >"$SCRATCH/game.log" 2>&1 </dev/null &
    GAME_PID=$!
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
    local tries status=0
    xdotool keydown Escape
    for ((tries = 0; tries < 300; tries++)); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
    xdotool keyup Escape
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    if [ "$status" -ne 0 ]; then
        cat "$SCRATCH/game.log"
        fail "the game ended with status $status"
    fi
}

# expect_config FILE "B0 B1 ... B6": the settings file holds exactly these seven bytes.
expect_config() {
    [ -f "$1" ] || fail "there is no $1"
    local bytes
    bytes=$(od -An -tu1 -v "$1" | xargs)
    [ "$bytes" = "$2" ] || fail "$1 holds '$bytes', not '$2'"
}
