#!/bin/sh
# The real game on a private X server with a reparenting window manager
# (openbox or xfwm4), where every window gets a frame with a title bar.
# Measured on the frames: the machine, the pay table, the about box and the
# options window each lie at the screen's top-left corner, title bar
# included; the about box is 1815 twips (121 px) high outside where the
# title bar leaves its controls room; the options window stays in front of
# the machine when the machine is clicked; a box whose title is empty shows
# an empty title; once that box has closed, the keyboard is back in the
# options window; a screen-size option puts the machine back at the corner.
#   wm_frames.sh <openbox|xfwm4> <game binary> <work dir>
set -eu
wm=$1
game=$2
work=$3
rm -rf "$work"
mkdir -p "$work/home" "$work/config" "$work/run"
chmod 700 "$work/run"
xpid=
buspid=
wmpid=
gpid=

cleanup() {
    [ -n "$gpid" ] && kill -9 "$gpid" 2>/dev/null || true
    [ -n "$wmpid" ] && kill "$wmpid" 2>/dev/null || true
    [ -n "$buspid" ] && kill "$buspid" 2>/dev/null || true
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL $*" >&2
    [ -f "$work/game.log" ] && cat "$work/game.log" >&2
    exit 1
}

# until <tenths of a second> <command...>: runs the command until it succeeds.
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

case "$wm" in
openbox) wm_tools=openbox ;;
xfwm4) wm_tools="xfwm4 dbus-daemon" ;;
*) fail "no such window manager: $wm" ;;
esac
for tool in Xvfb $wm_tools xdotool xwininfo xprop; do
    command -v "$tool" >/dev/null || fail "$tool is not installed"
done

# The server, and the window manager with its default settings.
exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
until_ok 100 test -s "$work/displayfd" || fail "Xvfb did not start"
DISPLAY=:$(cat "$work/displayfd")
HOME=$work/home
XDG_CONFIG_HOME=$work/config
XDG_RUNTIME_DIR=$work/run
export DISPLAY HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR
case "$wm" in
openbox)
    openbox --sm-disable >"$work/wm.log" 2>&1 &
    wmpid=$!
    ;;
xfwm4)
    # xfwm4 reads its settings through xfconf, over a session bus: a
    # private one; no accessibility bus, no session manager, no compositor.
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$work/bus" >"$work/bus.log" 2>&1 &
    buspid=$!
    until_ok 100 test -S "$work/bus" || fail "the session bus did not start"
    DBUS_SESSION_BUS_ADDRESS=unix:path=$work/bus
    NO_AT_BRIDGE=1
    export DBUS_SESSION_BUS_ADDRESS NO_AT_BRIDGE
    xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 &
    wmpid=$!
    ;;
esac
wm_ready() { xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
until_ok 100 wm_ready || fail "$wm did not start"

# frame <client window>: "x y width height" of the frame that holds it.
frame() {
    parent=$(xwininfo -tree -id "$1" 2>/dev/null | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] || return 0
    xwininfo -id "$parent" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { print x, y, w, h }'
}

# frame_is <client window> <x y> [height]
frame_is() {
    seen=$(frame "$1")
    case "$seen" in
    "$2 "*) ;;
    *) return 1 ;;
    esac
    [ -z "${3:-}" ] || [ "${seen##* }" = "$3" ]
}

# expect_frame <what> <client window> <x y> [height]: waits up to 5 s.
expect_frame() {
    until_ok 50 frame_is "$2" "$3" "${4:-}" ||
        fail "$1: frame at '$(frame "$2")' (x y width height), expected '$3'${4:+ and height $4}"
    echo "ok $1: frame $(frame "$2")"
}

# window <exact title>: the shown window with that title, waiting up to 10 s.
window() {
    timeout 10 xdotool search --sync --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1
}

gone() { ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; }

# topmost: the client window the window manager stacks on top of all.
topmost() {
    xprop -root -notype _NET_CLIENT_LIST_STACKING | sed 's/.*[ #]\(0x[0-9a-f]*\)$/\1/'
}

# click <window> <x> <y>: a left click at a point of its client area.
click() {
    xdotool mousemove --sync --window "$1" "$2" "$3" click 1
}

same_window() { [ "$(printf '%d' "$1")" = "$(printf '%d' "$2")" ]; }

printf '[player1]\nbank=500\n' >"$XDG_CONFIG_HOME/dak.ini"
QT_QPA_PLATFORM=xcb "$game" >"$work/game.log" 2>&1 &
gpid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --name "^Current Player" | head -n 1)
[ -n "$main" ] || fail "no game window"
expect_frame "machine at start-up" "$main" "0 0"

# The menu bar's commands, left to right, along the top of the client area.
menu() {
    case "$1" in
    about) click "$main" 22 8 ;;
    Paytable) click "$main" 70 8 ;;
    Options) click "$main" 123 8 ;;
    esac
}

menu Paytable
pays=$(window PAYTABLE)
[ -n "$pays" ] || fail "the pay table did not open"
expect_frame "pay table" "$pays" "0 0"
click "$pays" 392 24  # "Close Paytable"
until_ok 50 gone PAYTABLE || fail "the pay table did not close"

menu about
about=$(window "About rozoz_dak")
[ -n "$about" ] || fail "the about box did not open"
# 121 px high outside, or as little more as keeps its client area at the 92
# px its controls need, under a taller title bar (xfwm4's).
framed() { xprop -id "$about" -notype _NET_FRAME_EXTENTS | grep -q =; }
until_ok 50 framed || fail "about box: no frame extents"
about_height=$(xprop -id "$about" -notype _NET_FRAME_EXTENTS |
    awk -F '[=,]' '{ h = $4 + $5 + 92; print (h > 121 ? h : 121) }')
expect_frame "about box, $about_height px high outside" "$about" "0 0" "$about_height"
click "$about" 314 35  # OK
until_ok 50 gone "About rozoz_dak" || fail "the about box did not close"

menu Options
options=$(window "Dak Options")
[ -n "$options" ] || fail "the options window did not open"
expect_frame "options window" "$options" "0 0"
owner=$(xprop -id "$options" -notype WM_TRANSIENT_FOR | sed -n 's/.*# //p')
same_window "${owner:-0}" "$main" || fail "options window: owned by '$owner', not the machine"

# A click on the part of the (disabled) machine that shows beside it.
click "$main" 630 440
sleep 0.3  # the window manager's answer to the click, if it raises anything
same_window "$(topmost)" "$options" || fail "options window: no longer in front after a click on the machine"
echo "ok options window in front after a click on the machine"

# Enter in the empty name box: "Nothing Entered", in a box with an empty title.
click "$options" 165 36
xdotool key Return
xdotool keyup Return
box_up() { ! same_window "$(topmost)" "$options"; }
until_ok 50 box_up || fail "no box for an empty name"
box=$(topmost)
net_name=$(xprop -id "$box" -notype _NET_WM_NAME)
wm_name=$(xprop -id "$box" -notype WM_NAME)
[ "$net_name" = "_NET_WM_NAME = " ] || fail "empty-title box: '$net_name'"
[ "$wm_name" = "WM_NAME = " ] || fail "empty-title box: '$wm_name'"
owner=$(xprop -id "$box" -notype WM_TRANSIENT_FOR | sed -n 's/.*# //p')
same_window "${owner:-0}" "$options" || fail "empty-title box: owned by '$owner', not the options window"
echo "ok box with an empty title"
xdotool key Return
xdotool keyup Return
box_down() { same_window "$(topmost)" "$options"; }
until_ok 50 box_down || fail "the box did not close"

# The keyboard is back in the options window: a name typed now reaches the
# store and the machine's title, which shows it in capitals.
xdotool type --delay 20 Alice
xdotool key Return
xdotool keyup Return
titled() { [ "$(xdotool getwindowname "$main")" = "Current Player       ALICE" ]; }
until_ok 50 titled || fail "name typed after the box: machine titled '$(xdotool getwindowname "$main")'"
stored() { grep -qx 'currentplayer=Alice' "$XDG_CONFIG_HOME/dak.ini"; }
until_ok 50 stored || fail "name typed after the box: not in the store"
echo "ok name typed after the box"

# A screen-size option brings the moved machine back to the corner; this
# server offers no other size, so the display stays as it is.
xdotool windowmove "$main" 120 90
moved() { ! frame_is "$main" "0 0"; }
until_ok 50 moved || fail "the machine could not be moved"
click "$options" 475 51  # "800 X 600 Small"
until_ok 50 gone "Dak Options" || fail "the options window did not close"
expect_frame "machine after a screen-size option" "$main" "0 0"

kill "$gpid"
until_ok 100 sh -c "! kill -0 $gpid 2>/dev/null" || fail "the game did not end"
wait "$gpid" 2>/dev/null || true
gpid=
