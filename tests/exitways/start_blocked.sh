#!/bin/sh
# The real game sent a termination signal at moments of its start that a
# shell's timing cannot hit by chance:
#  - blocked in reaching a display that never answers, before it takes its
#    lock: SIGTERM and SIGINT end it at once, by the signal, leaving the
#    store as it was;
#  - started ignoring SIGHUP (nohup): a SIGHUP leaves it running, and a
#    SIGTERM then ends it in order;
#  - right after its lock is taken (the process signals itself from a
#    preloaded fcntl): it ends in order before it plays, status 0, nothing
#    left;
#  - as a second copy, refused while another runs, with its box up: SIGTERM
#    ends it by the signal, and the first copy runs on and then ends in order.
# Every case runs in a folder of its own under the work folder.
#   start_blocked.sh <game binary> <silent_display helper> <lock_signal_shim library> <work dir>
set -eu
game=$1
display=$2
shim=$3
work=$4
# Each game starts in its own folder: the paths given must hold from there.
case $game in /*) ;; *) game=$PWD/$game ;; esac
case $display in /*) ;; *) display=$PWD/$display ;; esac
case $shim in /*) ;; *) shim=$PWD/$shim ;; esac
case $work in /*) ;; *) work=$PWD/$work ;; esac
rm -rf "$work"
mkdir -p "$work"
# Only the displays a case starts, and no sound server.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM PULSE_SERVER
gpid=
fpid=
hpid=
xpid=
failures=0
dir=$work

# stop: ends whatever a case left running.
stop() {
    for pid in $gpid $fpid $hpid; do
        kill -9 "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "$xpid" ]; then
        kill "$xpid" 2>/dev/null || true
        wait "$xpid" 2>/dev/null || true
    fi
    gpid='' fpid='' hpid='' xpid=''
}
trap stop EXIT

# bad <what>: one failure; the case stops there, the others still run.
bad() {
    echo "FAIL $*" >&2
    for log in "$dir"/*.log; do
        [ -s "$log" ] || continue
        echo "--- $log:" >&2
        cat "$log" >&2
    done
    failures=$((failures + 1))
    stop
}

# alive <pid>: true until it has ended; an ended child stays a zombie until
# waited for.
alive() {
    grep -q '^State:[[:space:]]*[^Z]' "/proc/$1/status" 2>/dev/null
}
gone() {
    ! alive "$1"
}

# await <tenths of a second> <command...>: true as soon as the command is,
# false once that long has passed.
await() {
    tenths=$1
    shift
    i=0
    until "$@"; do
        i=$((i + 1))
        [ "$i" -le "$tenths" ] || return 1
        sleep 0.1
    done
}

# prepare <case>: the case's folder, with a store holding a record and
# folders of its own; sets dir.
prepare() {
    dir=$work/$1
    mkdir -p "$dir/home" "$dir/config" "$dir/runtime" "$dir/tmp" "$dir/cwd"
    chmod 700 "$dir/runtime"
    printf '[player1]\nbank=4321\n' >"$dir/config/dak.ini"
    cp "$dir/config/dak.ini" "$dir/before.ini"
}

# run <command...> &: in the case's folders, with the three signals at their
# default whatever ran this (a shell starts what it runs in the background
# ignoring SIGINT). Only in the background: the shell that runs it becomes
# the command, so that $! is the command's own number.
run() {
    cd "$dir/cwd"
    exec env --default-signal=TERM,INT,HUP HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" \
        XDG_RUNTIME_DIR="$dir/runtime" TMPDIR="$dir/tmp" "$@"
}

# ended <pid> <status wanted> <what>: waits for it (it has ended) and checks
# its status; sets status.
ended() {
    status=0
    wait "$1" || status=$?
    [ "$1" != "$gpid" ] || gpid=
    [ "$1" != "$fpid" ] || fpid=
    if grep -q 'Sanitizer\|runtime error' "$dir/game.log" "$dir/first.log" 2>/dev/null; then
        bad "$3: a sanitizer report"
        return 1
    fi
    [ "$status" -eq "$2" ] || { bad "$3: exit status $status, expected $2"; return 1; }
}

# left <what> as-was|saved: nothing beside the store, which is as it was or
# holds the record, saved (written whole).
left() {
    if [ -e "$dir/config/dak.lock" ]; then
        bad "$1: dak.lock was left behind"
        return 1
    fi
    files=$(ls -A "$dir/config" | tr '\n' ' ')
    [ "$files" = "dak.ini " ] || { bad "$1: left in the store's folder: $files"; return 1; }
    if [ "$2" = as-was ]; then
        cmp -s "$dir/before.ini" "$dir/config/dak.ini" || { bad "$1: dak.ini is not as it was"; return 1; }
    else
        grep -qx 'bank=4321' "$dir/config/dak.ini" || { bad "$1: the record is not in dak.ini"; return 1; }
        ! cmp -s "$dir/before.ini" "$dir/config/dak.ini" || { bad "$1: the game saved nothing"; return 1; }
    fi
}

# blocked <signal> <its number>: before its lock, the game waits for a display
# that took the connection and never answers; the signal then ends it as it
# ends any program.
blocked() {
    sig=$1
    number=$2
    what="SIG$sig while the display does not answer"
    prepare "blocked-$sig"
    "$display" 60 >"$dir/display.out" 2>"$dir/display.log" &
    hpid=$!
    await 100 grep -q '^[0-9]' "$dir/display.out" || { bad "$what: the display helper did not start"; return 0; }
    n=$(head -n 1 "$dir/display.out")
    run QT_QPA_PLATFORM=xcb DISPLAY="127.0.0.1:$n" "$game" >"$dir/game.log" 2>&1 &
    gpid=$!
    if ! await 200 grep -q '^setup' "$dir/display.out"; then
        bad "$what: the game did not connect to the display"
        return 0
    fi
    alive "$gpid" || { bad "$what: the game ended before it was signalled"; return 0; }
    kill -"$sig" "$gpid"
    if ! await 20 gone "$gpid"; then
        bad "$what: the game still runs 2 s after"
        return 0
    fi
    ended "$gpid" $((128 + number)) "$what" || return 0
    left "$what" as-was || return 0
    kill "$hpid" 2>/dev/null || true
    wait "$hpid" 2>/dev/null || true
    hpid=
    echo "ok $what: ended by it"
}

# Started ignoring SIGHUP, as under nohup: it stays ignored.
nohup_case() {
    what="SIGHUP to a game started ignoring it"
    prepare nohup
    run QT_QPA_PLATFORM=offscreen sh -c "trap '' HUP; exec \"\$@\"" sh "$game" >"$dir/game.log" 2>&1 &
    gpid=$!
    if ! await 200 test -e "$dir/config/dak.lock"; then
        bad "$what: the game did not take its lock"
        return 0
    fi
    kill -HUP "$gpid"
    sleep 1
    if ! alive "$gpid"; then
        status=0
        wait "$gpid" || status=$?
        gpid=
        bad "$what: the game ended (exit status $status)"
        return 0
    fi
    kill -TERM "$gpid"
    await 100 gone "$gpid" || { bad "$what: the game did not end on SIGTERM after it"; return 0; }
    ended "$gpid" 0 "$what, then SIGTERM" || return 0
    left "$what, then SIGTERM" saved || return 0
    echo "ok $what: it runs on, and SIGTERM ends it in order"
}

# The signal comes in the calls right after the lock is taken.
after_lock() {
    what="SIGTERM right after the lock was taken"
    prepare after-lock
    # The shim is loaded before the sanitizer's runtime, which then allows it.
    run QT_QPA_PLATFORM=offscreen LD_PRELOAD="$shim" \
        ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
        "$game" >"$dir/game.log" 2>&1 &
    gpid=$!
    await 100 gone "$gpid" || { bad "$what: the game still runs 10 s after it started"; return 0; }
    ended "$gpid" 0 "$what" || return 0
    left "$what" as-was || return 0
    echo "ok $what: ended in order before it played"
}

# A second copy, refused, waits on its box with the signals at their default.
refused() {
    what="SIGTERM to a refused second copy while its box waits"
    prepare refused
    exec 3>"$dir/displayfd"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$dir/xvfb.out" 2>&1 &
    xpid=$!
    exec 3>&-
    await 100 test -s "$dir/displayfd" || { bad "$what: Xvfb did not start"; return 0; }
    x=:$(cat "$dir/displayfd")
    run QT_QPA_PLATFORM=xcb DISPLAY="$x" "$game" >"$dir/first.log" 2>&1 &
    fpid=$!
    wid=$(DISPLAY=$x timeout 20 xdotool search --sync --onlyvisible --name "Current Player" | head -n 1) || true
    [ -n "$wid" ] || { bad "$what: no window of the first copy"; return 0; }
    run QT_QPA_PLATFORM=xcb DISPLAY="$x" "$game" >"$dir/game.log" 2>&1 &
    gpid=$!
    box=$(DISPLAY=$x timeout 20 xdotool search --sync --onlyvisible --name '^Rozoz_Dak$' | head -n 1) || true
    [ -n "$box" ] || { bad "$what: no box from the second copy"; return 0; }
    alive "$gpid" || { bad "$what: the second copy ended before it was signalled"; return 0; }
    kill -TERM "$gpid"
    await 20 gone "$gpid" || { bad "$what: the second copy still runs 2 s after"; return 0; }
    ended "$gpid" 143 "$what" || return 0
    alive "$fpid" || { bad "$what: the first copy ended too"; return 0; }
    kill -TERM "$fpid"
    await 100 gone "$fpid" || { bad "$what: the first copy did not end on SIGTERM"; return 0; }
    ended "$fpid" 0 "$what: the first copy, then ended" || return 0
    left "$what: the first copy, then ended" saved || return 0
    stop
    echo "ok $what: ended by it, the first copy ran on and ended in order"
}

blocked TERM 15
blocked INT 2
nohup_case
after_lock
refused
[ "$failures" -eq 0 ] || { echo "$failures failed" >&2; exit 1; }
