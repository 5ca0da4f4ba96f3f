#!/bin/sh
# A private PulseAudio server with one null sink, for the sound device tests.
#   pulse_fixture.sh start <dir>   starts it (state, home and socket under <dir>)
#   pulse_fixture.sh stop <dir>    stops it by its pid
# Clients reach it with PULSE_SERVER=unix:<dir>/runtime/pulse/native.
set -eu
action=$1
dir=$2

stop_pid() {  # stop_pid <pidfile> <program>: TERM, wait up to 5 s, then KILL
    [ -f "$1" ] || return 0
    pid=$(cat "$1")
    rm -f "$1"
    [ -n "$pid" ] || return 0
    # A stale pid may belong to someone else by now.
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    i=0
    while kill -0 "$pid" 2>/dev/null; do
        i=$((i + 1))
        if [ "$i" -gt 50 ]; then
            kill -9 "$pid" 2>/dev/null || true
            return 0
        fi
        sleep 0.1
    done
}

stop_all() {
    # The server first: its keep-alive client then has nothing left to drain.
    stop_pid "$dir/pulse.pid" pulseaudio
    stop_pid "$dir/keepalive.pid" pacat
}

case "$action" in
start)
    command -v pulseaudio >/dev/null || { echo "pulseaudio is not installed" >&2; exit 1; }
    stop_all  # a server left over from an interrupted run
    rm -rf "$dir/home" "$dir/runtime"
    mkdir -p "$dir/home" "$dir/runtime"
    chmod 700 "$dir/home" "$dir/runtime"
    export HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime"
    export PULSE_SERVER="unix:$dir/runtime/pulse/native"
    # As root it warns that it is meant for users; that is fine here.
    pulseaudio -D --exit-idle-time=-1 --system=false --log-target=file:"$dir/pulse.log" \
        </dev/null >/dev/null 2>&1
    i=0
    until pactl info >/dev/null 2>&1; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then
            echo "pulseaudio did not come up; its log:" >&2
            cat "$dir/pulse.log" >&2 || true
            exit 1
        fi
        sleep 0.1
    done
    cp "$dir/runtime/pulse/pid" "$dir/pulse.pid"
    pactl load-module module-null-sink sink_name=ci_sink norewinds=1 >/dev/null
    pactl set-default-sink ci_sink
    # A silent stream keeps the sink running, so recordings keep real time.
    pacat -p --client-name=keepalive </dev/zero >/dev/null 2>&1 &
    echo $! >"$dir/keepalive.pid"
    pactl info | grep -E "^(Server Name|Default Sink)"
    ;;
stop)
    stop_all
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start|stop <dir>" >&2
    exit 2
    ;;
esac
