#!/bin/sh
# The real game on a private X server, ended every way it can end from
# outside; each time the coins added just before must be in the saved record,
# and the one-copy lock must be gone. The store holds a record at the start,
# or nothing, and then a save during play makes it.
#   exit_ways.sh <game binary> <work dir>
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
xpid=
gpid=

cleanup() {
    [ -n "$gpid" ] && kill -9 "$gpid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
}
trap cleanup EXIT

start_x() {
    exec 3>"$work/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
    xpid=$!
    exec 3>&-
    i=0
    while [ ! -s "$work/displayfd" ]; do
        i=$((i + 1)); [ "$i" -gt 100 ] && { echo "Xvfb did not start" >&2; exit 1; }
        sleep 0.1
    done
    DISPLAY=:$(cat "$work/displayfd")
    export DISPLAY
    : >"$work/displayfd"
}

# start_game [empty]: a fresh store holding a credit of 4321, or an empty one
# that the options window's saves make (opened, then closed with its O.K.
# button); waits for the window and adds 15 coins with the Coins button.
start_game() {
    XDG_CONFIG_HOME=$work/config
    export XDG_CONFIG_HOME
    rm -rf "$XDG_CONFIG_HOME"
    mkdir -p "$XDG_CONFIG_HOME"
    [ "${1:-}" = empty ] || printf '[player1]\nbank=4321\n' >"$XDG_CONFIG_HOME/dak.ini"
    # A shell starts a job in the background with SIGINT ignored, which the
    # game keeps as it was given: give it the default, as a terminal would.
    QT_QPA_PLATFORM=xcb env --default-signal=INT "$game" >"$work/game.log" 2>&1 &
    gpid=$!
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Current Player" | head -n 1)
    [ -n "$wid" ] || { echo "no game window" >&2; exit 1; }
    [ "${1:-}" != empty ] || save_with_options
    # The client area is 643 x 450 under the menu bar; Coins is at 449,366 to 539,406.
    height=$(xwininfo -id "$wid" | sed -n 's/^ *Height: *//p')
    xdotool mousemove --window "$wid" 494 $((height - 450 + 386)) click 1
    # The click is queued at the game by now; give its event loop time to run it.
    sleep 0.5
}

# Options on the menu bar, then the options window's O.K. button: both save.
save_with_options() {
    [ ! -e "$XDG_CONFIG_HOME/dak.ini" ] || { echo "the store is not empty at the start" >&2; exit 1; }
    xdotool mousemove --sync --window "$wid" 123 8 click 1
    options=$(timeout 10 xdotool search --sync --onlyvisible --name "^Dak Options\$" | head -n 1)
    [ -n "$options" ] || { echo "the options window did not open" >&2; exit 1; }
    xdotool mousemove --sync --window "$options" 160 276 click 1  # O.K. Close and save changes
    i=0
    while xdotool search --onlyvisible --name "^Dak Options\$" >/dev/null 2>&1; do
        i=$((i + 1)); [ "$i" -gt 50 ] && { echo "the options window did not close" >&2; exit 1; }
        sleep 0.1
    done
    [ -f "$XDG_CONFIG_HOME/dak.ini" ] || { echo "the options window saved nothing" >&2; exit 1; }
}

# expect_end <way> <exit status> [saved credit, 4336 unless given]
expect_end() {
    i=0
    while kill -0 "$gpid" 2>/dev/null; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then
            echo "FAIL $1: the game did not end" >&2
            exit 1
        fi
        sleep 0.1
    done
    status=0
    wait "$gpid" || status=$?
    gpid=
    if [ "$status" -ne "$2" ]; then
        echo "FAIL $1: exit status $status, expected $2" >&2
        cat "$work/game.log" >&2
        exit 1
    fi
    bank=$(sed -n 's/^bank=//p' "$XDG_CONFIG_HOME/dak.ini")
    if [ "$bank" != "${3:-4336}" ]; then
        echo "FAIL $1: saved credit '$bank', expected ${3:-4336}" >&2
        exit 1
    fi
    # The one-copy lock goes with the game, whichever way it went.
    if [ -e "$XDG_CONFIG_HOME/dak.lock" ]; then
        echo "FAIL $1: dak.lock was left behind" >&2
        exit 1
    fi
    echo "ok $1"
}

start_x
for sig in TERM INT HUP; do
    start_game
    kill -"$sig" "$gpid"
    expect_end "SIG$sig" 0
done

# What a write to a connection that is gone sends: the game goes on, and an
# orderly way out still saves.
start_game
kill -PIPE "$gpid"
sleep 0.5
# An ended game stays a zombie until waited for.
if ! grep -q '^State:[[:space:]]*[^Z]' "/proc/$gpid/status" 2>/dev/null; then
    echo "FAIL SIGPIPE ended the game" >&2
    exit 1
fi
kill -TERM "$gpid"
expect_end "SIGPIPE, then SIGTERM" 0

start_game
xdotool windowclose "$wid"
expect_end "window destroyed by another client" 0

# xkill, or a window manager's force quit: the server drops the connection.
start_game
xdotool windowkill "$wid"
expect_end "connection killed by another client" 1

start_game empty
xdotool windowkill "$wid"
expect_end "connection killed, the store made during play" 1 15

# The toolkit ends the program itself when the display goes away.
start_game
kill "$xpid"
wait "$xpid" 2>/dev/null || true
xpid=
expect_end "display connection lost" 1

start_x
start_game empty
kill "$xpid"
wait "$xpid" 2>/dev/null || true
xpid=
expect_end "display connection lost, the store made during play" 1 15
