# Sourced by the tests that run the real game: a private virtual X display, the game started in
# it, and a clean-up that ends both, whatever way the test stops.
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

require_tools() {
    local tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null || fail "$tool is missing (./test.sh installs it)"
    done
}

# Starts Xvfb on a display number it picks itself and exports DISPLAY.
start_display() {
    require_tools Xvfb xdotool
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp 3>"$SCRATCH/display" \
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
    local tries
    WINDOW=""
    for ((tries = 0; tries < 200; tries++)); do
        WINDOW=$(xdotool search --class velmora 2>/dev/null | head -n 1) || true
        [ -n "$WINDOW" ] && break
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    if [ -z "$WINDOW" ]; then
        cat "$SCRATCH/game.log"
        fail "the game's window did not appear"
    fi
    xdotool windowfocus --sync "$WINDOW"
}

# Waits for the game to end by itself and sets GAME_STATUS.
wait_for_exit() {
    local tries
    for ((tries = 0; tries < 300; tries++)); do
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end"
    GAME_STATUS=0
    wait "$GAME_PID" || GAME_STATUS=$?
    GAME_PID=""
}
