#!/bin/sh
# The real game on a private X server (under openbox, for a close box) while
# its sound hangs: a sound server that is stopped (its socket takes
# connections and never answers), or a client library that waits inside its
# own call (its client configuration is a fifo nobody writes). Either way the
# game starts, takes clicks, and on SIGTERM or its close box saves its record
# and ends within two seconds, leaving no lock.
#   hung_sound.sh <game binary> <work dir>
set -eu
game=$1
work=$2
case $game in /*) ;; *) game=$PWD/$game ;; esac
case $work in /*) ;; *) work=$PWD/$work ;; esac
fixture=$(cd "$(dirname "$0")/.." && pwd)/pulse_fixture.sh
# Two seconds to end; the sanitizers' runtime makes every step several times
# slower and checks for leaks at the very end, so a sanitized game gets
# three times as long. A game that waits on the hung sound never ends at all.
limit=2000
! ldd "$game" 2>/dev/null | grep -q libasan || limit=6000
rm -rf "$work"
mkdir -p "$work"
xpid=
wmpid=
gpid=
pulse=
pulseTemp=
stopped=

cleanup() {
    [ -z "$gpid" ] || kill -9 "$gpid" 2>/dev/null || true
    [ -z "$wmpid" ] || kill "$wmpid" 2>/dev/null || true
    [ -z "$xpid" ] || kill "$xpid" 2>/dev/null || true
    # A stopped server takes its end only once it runs again.
    [ -z "$stopped" ] || kill -CONT "$stopped" 2>/dev/null || true
    [ -z "$pulse" ] || sh "$fixture" stop "$pulse" || true
    [ -z "$pulseTemp" ] || rm -rf "$pulseTemp"
}
trap cleanup EXIT

fail() {
    echo "FAIL $*" >&2
    [ ! -f "$work/game.log" ] || sed 's/^/    /' "$work/game.log" >&2
    exit 1
}

for tool in Xvfb openbox xdotool xwininfo xprop pulseaudio pactl; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# until_ok <tenths of a second> <command...>
until_ok() {
    n=$1
    shift
    i=0
    until "$@"; do
        i=$((i + 1))
        [ "$i" -gt "$n" ] && return 1
        sleep 0.1
    done
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The X server and a window manager, for the close box.
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
until_ok 100 test -s "$work/displayfd" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/displayfd")
HOME=$work/home
XDG_CONFIG_HOME=$work/config
XDG_RUNTIME_DIR=$work/runtime
QT_QPA_PLATFORM=xcb
export DISPLAY HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR QT_QPA_PLATFORM
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
openbox --sm-disable >"$work/wm.log" 2>&1 &
wmpid=$!
wm_ready() { xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_ok 100 wm_ready || fail "openbox did not start"

# A private sound server, then stopped: a socket's name holds about a
# hundred bytes, so where the build lies too deep its folder is in /tmp.
pulse=$work/p
if [ ${#pulse} -gt 70 ]; then
    pulseTemp=$(mktemp -d /tmp/dak-pulse.XXXXXX)
    pulse=$pulseTemp
fi
sh "$fixture" start "$pulse" >/dev/null || fail "the sound server did not start"
stopped=$(cat "$pulse/pulse.pid")
kill -STOP "$stopped"
mkfifo "$work/client.conf"

# start_game <hang>: the game with a credit of 4321 and its sound hung;
# waits for its window and adds 15045 coins: three clicks on Coins, and three
# on the fast-money button, each of which asks for a click sound.
start_game() {
    rm -f "$XDG_CONFIG_HOME/dak.ini" "$XDG_CONFIG_HOME/dak.lock"
    printf '[player1]\nbank=4321\n' >"$XDG_CONFIG_HOME/dak.ini"
    case $1 in
    server)
        env -u PULSE_CLIENTCONFIG PULSE_SERVER="unix:$pulse/runtime/pulse/native" \
            "$game" >"$work/game.log" 2>&1 &
        ;;
    library)
        # Were the library ever let go, the server it would try is not there.
        env PULSE_CLIENTCONFIG="$work/client.conf" PULSE_SERVER="unix:$work/none" \
            "$game" >"$work/game.log" 2>&1 &
        ;;
    esac
    gpid=$!
    until_ok 200 test -e "$XDG_CONFIG_HOME/dak.lock" || fail "$1: the game did not take its lock"
    wid=$(timeout 20 xdotool search --sync --onlyvisible --name "Current Player" | head -n 1)
    [ -n "$wid" ] || fail "$1: no game window"
    # The client area is 643 x 450 under the menu bar; Coins is at 449,366 to
    # 539,406, the fast-money button at 448,20 to 577,41.
    top=$(($(xwininfo -id "$wid" | sed -n 's/^ *Height: *//p') - 450))
    xdotool mousemove --window "$wid" 494 $((top + 386)) click 1 click 1 click 1 \
        mousemove --window "$wid" 512 $((top + 30)) click 1 click 1 click 1
    # The clicks are queued at the game by now; give its event loop time to run them.
    sleep 0.5
}

# expect_end <what>: ended within the limit after `began`, saved, no lock.
expect_end() {
    while kill -0 "$gpid" 2>/dev/null && [ $(($(now_ms) - began)) -le "$limit" ]; do
        sleep 0.02
    done
    took=$(($(now_ms) - began))
    if kill -0 "$gpid" 2>/dev/null; then
        # Not waited for: a zombie is an ended game.
        grep -q '^State:[[:space:]]*Z' "/proc/$gpid/status" 2>/dev/null ||
            fail "$1: the game still ran $took ms after it was asked to end"
    fi
    status=0
    wait "$gpid" || status=$?
    gpid=
    [ "$status" -lt 128 ] || fail "$1: ended by signal $((status - 128))"
    bank=$(sed -n 's/^bank=//p' "$XDG_CONFIG_HOME/dak.ini")
    [ "$bank" = 19366 ] || fail "$1: saved credit '$bank', expected 19366"
    [ ! -e "$XDG_CONFIG_HOME/dak.lock" ] || fail "$1: dak.lock was left behind"
    ! grep -q 'Sanitizer\|runtime error' "$work/game.log" || fail "$1: a sanitizer report"
    echo "ok $1: ended in $took ms, exit status $status"
}

for hang in server library; do
    start_game "$hang"
    began=$(now_ms)
    kill -TERM "$gpid"
    expect_end "$hang hung, SIGTERM"

    start_game "$hang"
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
    began=$(now_ms)
    xdotool key --clearmodifiers alt+F4
    expect_end "$hang hung, close box"
done
