#!/bin/sh
# The real game and its settings folder on a private X server (Xvfb, xdotool):
# - started a second time, the second copy shows its message box and ends,
#   touching nothing; once the first copy has been killed, the next start runs;
# - a save that fails at "exit" is told in a box before the window goes, and
#   a termination signal while the box waits still ends the game;
# - a fifo in the store file's place: the game starts at once and tells it in
#   a box, and a termination signal while that box waits ends the game in
#   order;
# - a folder or a fifo in the lock file's place at the start: the game cannot
#   tell whether another copy runs, says so at once in a box that names the
#   lock file, and ends without touching the store.
#   desktop_store.sh <game binary> <work dir>
set -eu
game=$1
work=$2
rm -rf "$work"
mkdir -p "$work/config"
xpid=
first=
second=

cleanup() {
    for p in $first $second; do kill -9 "$p" 2>/dev/null || true; done
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
}
trap cleanup EXIT

fail() {
    echo "FAIL $*" >&2
    exit 1
}

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xpid=$!
exec 3>&-
i=0
while [ ! -s "$work/displayfd" ]; do
    i=$((i + 1)); [ "$i" -gt 100 ] && fail "Xvfb did not start"
    sleep 0.1
done
DISPLAY=:$(cat "$work/displayfd")
XDG_CONFIG_HOME=$work/config
QT_QPA_PLATFORM=xcb
export DISPLAY XDG_CONFIG_HOME QT_QPA_PLATFORM
printf '[player1]\nbank=4321\n' >"$XDG_CONFIG_HOME/dak.ini"

machines() { xdotool search --onlyvisible --name "^Current Player" 2>/dev/null | wc -l; }
# Our files in the settings folder (the sound system keeps its own there too).
folder() { ls -A "$XDG_CONFIG_HOME" | grep "^dak" | tr "\n" " "; }

# ends_with <name> <pid> <status>: the game ends within 10 s, with that status.
ends_with() {
    i=0
    while kill -0 "$2" 2>/dev/null; do
        i=$((i + 1)); [ "$i" -gt 100 ] && fail "$1: the game did not end"
        sleep 0.1
    done
    status=0
    wait "$2" || status=$?
    [ "$status" = "$3" ] || fail "$1: the game ended with status $status, expected $3"
}

# ends_in_order <name> <pid>: a termination signal ends the game, status 0.
ends_in_order() {
    kill -TERM "$2"
    ends_with "$1" "$2" 0
    first=
}

"$game" >"$work/first.log" 2>&1 &
first=$!
timeout 20 xdotool search --sync --onlyvisible --name "^Current Player" >/dev/null ||
    fail "no window from the first copy"
[ "$(folder)" = "dak.ini dak.lock " ] || fail "first copy: the folder holds $(folder)"
before=$(cksum <"$XDG_CONFIG_HOME/dak.ini")

"$game" >"$work/second.log" 2>&1 &
second=$!
box=$(timeout 20 xdotool search --sync --onlyvisible --name "^Rozoz_Dak$" | head -n 1)
[ -n "$box" ] || fail "the second copy showed no box"
[ "$(machines)" = 1 ] || fail "the second copy showed a machine"
xdotool windowfocus --sync "$box" key Return
ends_with "the second copy, after its box" "$second" 1
second=
kill -0 "$first" 2>/dev/null || fail "the first copy is gone"
[ "$(cksum <"$XDG_CONFIG_HOME/dak.ini")" = "$before" ] || fail "the second copy changed the store"
[ "$(folder)" = "dak.ini dak.lock " ] || fail "after the second copy the folder holds $(folder)"
echo "ok a second copy is refused"

kill -9 "$first"
wait "$first" 2>/dev/null || true
first=
"$game" >"$work/third.log" 2>&1 &
first=$!
timeout 20 xdotool search --sync --onlyvisible --name "^Current Player" >/dev/null ||
    fail "no window after the first copy was killed"
[ -z "$(xdotool search --onlyvisible --name '^Rozoz_Dak$' 2>/dev/null)" ] || fail "a box after a killed copy"
kill -TERM "$first"
status=0
wait "$first" || status=$?
first=
[ "$status" = 0 ] || fail "the game after the killed copy ended with status $status"
[ "$(folder)" = "dak.ini " ] || fail "after an orderly end the folder holds $(folder)"
echo "ok a killed copy does not block the next start"

# refused_by_lock <name> <what has the lock file's name>: the game shows
# within 10 s a box and no machine, says on standard error that the lock file
# is not a regular file, and ends with status 1 once the box is closed; the
# folder stays as it was.
refused_by_lock() {
    before=$(ls -lA --full-time "$XDG_CONFIG_HOME" | grep " dak" | cksum)
    "$game" >"$work/refused.log" 2>&1 &
    first=$!
    box=$(timeout 10 xdotool search --sync --onlyvisible --name "^Rozoz_Dak$" | head -n 1)
    [ -n "$box" ] || fail "$1: no box within 10 s"
    [ "$(machines)" = 0 ] || fail "$1: a machine beside the box"
    xdotool windowfocus --sync "$box" key Return
    xdotool keyup Return
    ends_with "$1, after its box" "$first" 1
    first=
    grep -qF "$XDG_CONFIG_HOME/dak.lock is not a regular file ($2)" "$work/refused.log" ||
        fail "$1: nothing on standard error about the lock file"
    [ "$(ls -lA --full-time "$XDG_CONFIG_HOME" | grep " dak" | cksum)" = "$before" ] ||
        fail "$1: the folder changed"
}

# A folder takes the lock file's name: the lock cannot be taken, and another
# copy might be running beside it.
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME/dak.lock"
printf '[player1]\nbank=4321\n' >"$XDG_CONFIG_HOME/dak.ini"
refused_by_lock "a folder as the lock file" "a folder"
echo "ok a folder as the lock file is told at once, and the game ends untouched"

# Saves fail, the store reads: a folder takes the lock file's name once the
# game runs.
rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
"$game" >"$work/failing.log" 2>&1 &
first=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name "^Current Player" | head -n 1)
[ -n "$wid" ] || fail "no window with a store that cannot be written"
rm "$XDG_CONFIG_HOME/dak.lock"
mkdir "$XDG_CONFIG_HOME/dak.lock"
xdotool windowfocus --sync "$wid" key alt+e
timeout 20 xdotool search --sync --onlyvisible --name "^Rozoz_Dak$" >/dev/null ||
    fail "no box for the save that failed at exit"
ends_in_order "the failed save's box" "$first"
grep -q "could not be saved in $XDG_CONFIG_HOME/dak.lock" "$work/failing.log" ||
    fail "nothing on standard error about the failed save"
echo "ok a failed save at exit is told, and a signal ends the box's wait"

# Shown windows titled exactly "Rozoz_Dak".
boxes() {
    for w in $(xdotool search --onlyvisible --name "^Rozoz_Dak$" 2>/dev/null); do
        xdotool getwindowname "$w"
    done | grep -c "^Rozoz_Dak$"
}

rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
mkfifo "$XDG_CONFIG_HOME/dak.ini"
"$game" >"$work/fifo.log" 2>&1 &
first=$!
# The machine is under the box; xdotool's name search is blind to case, so
# the box's title is compared exactly.
i=0
until [ "$(boxes)" = 1 ]; do
    i=$((i + 1)); [ "$i" -gt 100 ] && fail "no box within 10 s with a fifo as the store"
    sleep 0.1
done
[ "$(xdotool search --onlyvisible --pid "$first" | wc -l)" = 2 ] || fail "not a machine and a box for the fifo"
if [ -n "${DAK_SHOTS:-}" ]; then /usr/bin/import -window root "$DAK_SHOTS/fifo-box.png"; fi
sleep 0.5
[ "$(boxes)" = 1 ] || fail "not one box for the fifo, but $(boxes)"
ends_in_order "the fifo's box" "$first"
[ -p "$XDG_CONFIG_HOME/dak.ini" ] || fail "the fifo is gone"
grep -q "could not be saved in $XDG_CONFIG_HOME/dak.ini: Not a regular file" "$work/fifo.log" ||
    fail "nothing on standard error about the save into the fifo"
echo "ok a fifo as the store is told at the start, and a signal ends the box's wait"

rm -rf "$XDG_CONFIG_HOME"
mkdir -p "$XDG_CONFIG_HOME"
printf '[player1]\nbank=4321\n' >"$XDG_CONFIG_HOME/dak.ini"
mkfifo "$XDG_CONFIG_HOME/dak.lock"
refused_by_lock "a fifo as the lock file" "a fifo"
[ -p "$XDG_CONFIG_HOME/dak.lock" ] || fail "the fifo lock is gone"
echo "ok a fifo as the lock file holds nothing up, is told, and the game ends untouched"
