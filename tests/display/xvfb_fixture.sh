#!/bin/sh
# A private X server whose one output offers 1024 x 768, 800 x 600 and
# 640 x 480, for the display mode tests.
#   xvfb_fixture.sh start <dir> <modes_helper>   starts it; <dir>/display names it (":N")
#   xvfb_fixture.sh stop <dir>                   stops it by its pids
# The server picks a free display number itself (-displayfd).
set -eu
action=$1
dir=$2

running() {  # running <pid>: alive and not a zombie waiting for its parent
    [ -r "/proc/$1/stat" ] || return 1
    [ "$(sed 's/.*) //' "/proc/$1/stat" | cut -c1)" != Z ]
}

stop_pid() {  # stop_pid <pidfile> <program>: TERM, wait up to 5 s, then KILL
    [ -f "$1" ] || return 0
    pid=$(cat "$1")
    rm -f "$1"
    [ -n "$pid" ] || return 0
    # A stale pid may belong to someone else by now.
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$2" ] || return 0
    kill "$pid" 2>/dev/null || return 0
    i=0
    while running "$pid"; do
        i=$((i + 1))
        if [ "$i" -gt 50 ]; then
            kill -9 "$pid" 2>/dev/null || true
            return 0
        fi
        sleep 0.1
    done
}

stop_all() {
    stop_pid "$dir/modes.pid" modes_helper
    stop_pid "$dir/xvfb.pid" Xvfb
}

wait_for() {  # wait_for <file> <what>: until the file has a line, at most 10 s
    i=0
    until [ -s "$1" ] && grep -q . "$1"; do
        i=$((i + 1))
        if [ "$i" -gt 100 ]; then
            echo "$2 did not come up" >&2
            cat "$dir"/*.log >&2 2>/dev/null || true
            stop_all
            exit 1
        fi
        sleep 0.1
    done
}

case "$action" in
start)
    helper=$3
    command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 1; }
    stop_all  # a server left over from an interrupted run
    rm -rf "$dir"
    mkdir -p "$dir"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset \
        3>"$dir/displayfd" </dev/null >"$dir/xvfb.log" 2>&1 &
    echo $! >"$dir/xvfb.pid"
    wait_for "$dir/displayfd" Xvfb
    display=":$(head -n 1 "$dir/displayfd")"
    DISPLAY=$display "$helper" </dev/null >"$dir/modes.out" 2>"$dir/modes.log" &
    echo $! >"$dir/modes.pid"
    wait_for "$dir/modes.out" "the modes helper"
    echo "$display" >"$dir/display"
    DISPLAY=$display xrandr 2>/dev/null || true
    ;;
stop)
    stop_all
    rm -rf "$dir"
    ;;
*)
    echo "usage: $0 start <dir> <modes_helper> | stop <dir>" >&2
    exit 2
    ;;
esac
