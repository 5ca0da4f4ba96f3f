#!/bin/sh
# The real game, offscreen, sent a termination signal every 2 ms from some
# moment of its start until it ends, or once it has started and then again
# and again while it ends. A signal that comes before the game catches them
# (just before it takes its lock) ends it by that signal, and the store is
# left as it was; from then on, while it takes the lock or once it holds it,
# every signal, the first or any after it, ends it in order: the record
# saved, or never loaded, and the lock gone. Either way nothing is left
# beside the store.
#   start_signals.sh <game binary> <signal_stream helper> <work dir>
set -eu
game=$1
stream=$2
work=$3
# Each run starts in its own folder: the paths given must hold from there.
case $game in /*) ;; *) game=$PWD/$game ;; esac
case $stream in /*) ;; *) stream=$PWD/$stream ;; esac
case $work in /*) ;; *) work=$PWD/$work ;; esac
rm -rf "$work"
mkdir -p "$work"
QT_QPA_PLATFORM=offscreen
export QT_QPA_PLATFORM

fail() {
    echo "FAIL $*" >&2
    if [ -n "${dir:-}" ] && [ -s "$dir/game.log" ]; then
        echo "--- the game's output:" >&2
        cat "$dir/game.log" >&2
    fi
    exit 1
}

# launch <folder> <signal> [-w <file>] <first> <then> <every>: the game under
# the helper, in the background, with a fresh store holding a record and
# folders of the run's own.
launch() {
    dir=$work/$1
    sig=$2
    shift 2
    mkdir -p "$dir/home" "$dir/config" "$dir/runtime" "$dir/tmp"
    chmod 700 "$dir/runtime"
    printf '[player1]\nbank=4321\n' >"$dir/config/dak.ini"
    cp "$dir/config/dak.ini" "$dir/before.ini"
    wait_for=
    if [ "$1" = -w ]; then
        wait_for="-w $dir/config/$2"
        shift 2
    fi
    # shellcheck disable=SC2086 # wait_for is two words or none
    (cd "$dir" && HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime \
        TMPDIR=$dir/tmp exec "$stream" $wait_for "$sig" "$@" "$game" >"$dir/result" 2>"$dir/game.log") &
}

# check <folder> <signal number> <case>, once its run is over: the game ended
# one of the two ways allowed, and left nothing but the store. Sets how, code,
# sent and ready from the helper's line, and ended to tell it.
check() {
    dir=$work/$1
    what=$3
    how='' code='' sent='' ready=''
    read -r how code sent ready <"$dir/result" || true
    ended="$how $code after $sent signals"
    if grep -q 'Sanitizer\|runtime error' "$dir/game.log"; then
        fail "$what: a sanitizer report ($ended)"
    fi
    if [ -e "$dir/config/dak.lock" ]; then
        fail "$what: dak.lock was left behind ($ended)"
    fi
    case $how in
    signal)
        [ "$code" -eq "$2" ] || fail "$what: killed by signal $code, not by the one sent ($ended)"
        cmp -s "$dir/before.ini" "$dir/config/dak.ini" ||
            fail "$what: killed by the signal, but dak.ini is not as it was ($ended)"
        killed=$((killed + 1))
        ;;
    exit)
        [ "$code" -lt 128 ] || fail "$what: exit status $code ($ended)"
        grep -qx 'bank=4321' "$dir/config/dak.ini" || fail "$what: the record is not in dak.ini ($ended)"
        in_order=$((in_order + 1))
        ;;
    hung)
        fail "$what: the game had not ended 30 s after it started ($sent signals sent)"
        ;;
    *)
        fail "$what: no result from the helper: $how $code"
        ;;
    esac
    left=$(ls -A "$dir/config" | tr '\n' ' ')
    [ "$left" = "dak.ini " ] || fail "$what: left in the store's folder: $left($ended)"
}

start=$(date +%s)

# Let start fully, then one SIGTERM and, 5 to 29 ms later, more of them every
# 2 ms while the game ends. How long the lock takes to come sets the moments
# of the runs after these. The runs of a batch go side by side.
gaps="5 13 21 29"
for gap in $gaps; do
    launch "settled-$gap" TERM -w dak.lock $((500000 + gap * 10000)) $((gap * 1000)) 2000
done
wait
started=0
for gap in $gaps; do
    check "settled-$gap" 15 "SIGTERM, then more $gap ms later"
    [ "$ready" -ge 0 ] || fail "$what: the game ended before it took its lock ($ended)"
    [ "$sent" -ge 1 ] || fail "$what: the game ended before it was signalled ($ended)"
    # Every signal came after the lock file appeared: the orderly end only.
    [ "$how" = exit ] || fail "$what: killed by the signal after it had started ($ended)"
    [ "$code" -eq 0 ] || fail "$what: exit status $code, not the orderly end's 0 ($ended)"
    [ "$ready" -le "$started" ] || started=$ready
    echo "ok $what: $ended, lock taken after $((ready / 1000)) ms"
done

# From the first moment to a while after the lock is taken: the first signal
# at even steps over that span, the three signals in turn, six runs to a
# batch.
killed=0
in_order=0
span=$((started * 3 / 2))
[ "$span" -ge 150000 ] || span=150000
runs=36
signals="TERM:15 INT:2 HUP:1 TERM:15 INT:2 HUP:1"
first() { echo $((span * $1 / (runs - 1))); }
i=0
while [ "$i" -lt "$runs" ]; do
    j=$i
    for sig in $signals; do
        launch "start-$j" "${sig%:*}" "$(first "$j")" 2000 2000
        j=$((j + 1))
    done
    wait
    for sig in $signals; do
        check "start-$i" "${sig#*:}" "SIG${sig%:*} every 2 ms from $(($(first "$i") / 1000)) ms"
        echo "ok $what: $ended"
        i=$((i + 1))
    done
done

# Both ways must have been met, or the moments missed the catching.
[ "$killed" -gt 0 ] || fail "no run was signalled before the game caught the signals"
[ "$in_order" -gt 0 ] || fail "no run was signalled after the game caught the signals"
echo "$killed killed before the lock, $in_order ended in order, in $(($(date +%s) - start)) s"
