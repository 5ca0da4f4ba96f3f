#!/bin/bash
# Starts the game, lets its start-up sound play, ends it with SIGTERM; many
# times over, against a private PulseAudio server with a null sink and a
# private X server. Counts how each run ended; any abort or crash shows.
#   tools/exitcycles/exitcycles.sh <game binary> [runs] [seconds of sound] [spin]
# With "spin", each run also adds coins and spins before it ends.
# Needs pulseaudio, pulseaudio-utils, xvfb and xdotool.
set -u
game=$(realpath "$1")
runs=${2:-1000}
play=${3:-0.3}
spin=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d /tmp/dak-exitcycles.XXXXXX)
pulse=$work/pulse

sh "$here/../../tests/pulse_fixture.sh" start "$pulse" >/dev/null || exit 1
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
exec 3>&-
until [ -s "$work/display" ]; do sleep 0.1; done
trap 'kill $xpid 2>/dev/null; sh "$here/../../tests/pulse_fixture.sh" stop "$pulse"; rm -rf "$work"' EXIT

export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb
export HOME=$pulse/home XDG_RUNTIME_DIR=$pulse/runtime PULSE_SERVER=unix:$pulse/runtime/pulse/native
declare -A ended
aborts=0
for ((i = 1; i <= runs; i++)); do
    export XDG_CONFIG_HOME=$work/config
    rm -rf "$XDG_CONFIG_HOME"
    "$game" >"$work/log" 2>&1 &
    pid=$!
    wid=$(timeout 30 xdotool search --sync --onlyvisible --pid "$pid" 2>/dev/null | head -n 1)
    if [ -z "$wid" ]; then
        echo "run $i: no window" >&2
    elif [ "$spin" = spin ]; then
        # Coins twice, then Bet 1 on 20 lines: the reels turn, a stop sound
        # for each, while the end comes.
        top=$(( $(xwininfo -id "$wid" | sed -n 's/^ *Height: *//p') - 450 ))
        xdotool mousemove --window "$wid" 494 $((top + 386)) click 1 click 1 \
            mousemove --window "$wid" 52 $((top + 426)) click 1
    fi
    sleep "$play"
    kill -TERM "$pid"
    wait "$pid"
    status=$?
    ended[$status]=$((${ended[$status]:-0} + 1))
    if [ "$status" -ne 0 ] || grep -qi "assert" "$work/log"; then
        aborts=$((aborts + 1))
        echo "run $i: exit status $status" >&2
        sed 's/^/    /' "$work/log" >&2
    fi
done
for s in "${!ended[@]}"; do echo "exit status $s: ${ended[$s]} of $runs runs"; done
[ "$aborts" -eq 0 ]
