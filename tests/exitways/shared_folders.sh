#!/bin/sh
# The real game, offscreen, traced from its start to its end (SIGTERM, which
# saves): it opens, creates and looks up no name in a folder other users can
# write to, the temporary folder, /tmp, /var/tmp and /dev/shm, whether its
# store reads whole or has to be copied aside, with no sound server or with a
# private one. The sound library's own buffers in /dev/shm are the desktop's
# business, not the game's: the traced game's user turns them off in a client
# configuration of their own (enable-shm = no), as any user may, so that what
# is left in the trace is the game's.
#   shared_folders.sh <game binary> <work dir>
set -eu
game=$1
work=$2
# The game starts in a folder of its own: the paths given must hold from there.
case $game in /*) ;; *) game=$PWD/$game ;; esac
case $work in /*) ;; *) work=$PWD/$work ;; esac
fixture=$(cd "$(dirname "$0")/.." && pwd)/pulse_fixture.sh
rm -rf "$work"
mkdir -p "$work"
QT_QPA_PLATFORM=offscreen
export QT_QPA_PLATFORM
# LeakSanitizer stops the world with ptrace, which a traced process cannot.
ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
export ASAN_OPTIONS
# Only the server a case starts.
unset PULSE_SERVER
spid=
gpid=
pulse=
pulseTemp=
cases=0

# stop: ends the game if it still runs. Its number stays its own while the
# tracer, which waits for it, runs.
stop() {
    [ -n "$spid" ] || [ -n "$pulse" ] || return 0
    [ -n "$gpid" ] || gpid=$(cat "$dir/pid" 2>/dev/null) || true
    if [ -n "$gpid" ] && alive "$spid"; then
        kill -9 "$gpid" 2>/dev/null || true
    fi
    wait "$spid" 2>/dev/null || true
    spid='' gpid=''
    [ -z "$pulse" ] || sh "$fixture" stop "$pulse"
    pulse=
    [ -z "$pulseTemp" ] || rm -rf "$pulseTemp"
}
trap stop EXIT

fail() {
    echo "FAIL $*" >&2
    exit 1
}

command -v strace >/dev/null || fail "strace is not installed"
if ! strace -f -o "$work/probe.trace" true 2>"$work/probe.log"; then
    cat "$work/probe.log" >&2
    fail "strace cannot trace here (ptrace refused?); this test needs it"
fi

# alive <pid>: true until it has ended; an ended child stays a zombie until
# waited for.
alive() {
    grep -q '^State:[[:space:]]*[^Z]' "/proc/$1/status" 2>/dev/null
}

# offences <trace> <folder> <temporary folder> [server folder]: the lines of the game's trace
# that name a shared folder or anything in it. The game's own folders may lie
# under one (the work folder or the whole build under /tmp): names inside them
# are the game's to use, and the folders on the way to them may be looked up,
# nothing more. A relative name with no descriptor is taken from the folder
# the game starts in.
offences() {
    awk -v game="$game" -v own="$2" -v shared="$3 /tmp /var/tmp /dev/shm" -v cwd="$2/cwd" -v server="$4" '
    function clean(p,    n, i, part, out, k) {
        n = split(p, part, "/")
        k = 0
        for (i = 1; i <= n; i++) {
            if (part[i] == "" || part[i] == ".") continue
            if (part[i] == "..") { if (k > 0) k--; continue }
            out[++k] = part[i]
        }
        p = ""
        for (i = 1; i <= k; i++) p = p "/" out[i]
        return p == "" ? "/" : p
    }
    function within(p, folder) { return p == folder || index(p, folder "/") == 1 }
    function on_way(p, folder) { return p != folder && index(folder, p == "/" ? "/" : p "/") == 1 }
    function bad(p, call,    i, r) {
        p = clean(p)
        # The temporary folder lies in the work folder; nothing in it is for the game.
        if (within(p, sh[1])) return 1
        for (i = 2; i <= nshared; i++) {
            if (!within(p, sh[i])) continue
            for (r = 1; r <= nroots; r++) {
                if (within(p, roots[r])) return 0
                if (on_way(p, roots[r]) && call ~ lookups) return 0
            }
            return 1
        }
        return 0
    }
    BEGIN {
        nshared = split(shared, sh, " ")
        for (i = 1; i <= nshared; i++) sh[i] = clean(sh[i])
        roots[1] = clean(own)
        d = game; sub(/\/[^\/]*$/, "", d)
        roots[2] = clean(d)
        nroots = 2
        # The folder of the sound server, where the game connects to it.
        if (server != "") roots[++nroots] = clean(server)
        lookups = "^(readlink|readlinkat|stat|lstat|newfstatat|fstatat64|statx|access|faccessat|faccessat2)$"
        started = 0
    }
    !started {
        if (index($0, "execve(\"" game "\"")) started = 1
        else next
    }
    {
        line = $0
        sub(/^[0-9]+ +/, "", line)
        if (line ~ /^<\.\.\. /) { call = line; sub(/^<\.\.\. /, "", call); sub(/ .*/, "", call) }
        else { call = line; sub(/\(.*/, "", call) }
        hit = 0
        rest = line
        # Every quoted absolute name, and the file of every descriptor; the
        # working folder counts only for relative names, below.
        while (!hit && match(rest, /"\/[^"]*"|<\/[^>]*>/)) {
            if (RSTART < 9 || substr(rest, RSTART - 8, 8) != "AT_FDCWD")
                hit = bad(substr(rest, RSTART + 1, RLENGTH - 2), call)
            rest = substr(rest, RSTART + RLENGTH)
        }
        # A name relative to a descriptor: <folder>, "name".
        rest = line
        while (!hit && match(rest, /<\/[^>]*>, "[^"\/][^"]*"/)) {
            pair = substr(rest, RSTART, RLENGTH)
            folder = pair; sub(/>, ".*/, "", folder); sub(/^</, "", folder)
            name = pair; sub(/^[^"]*"/, "", name); sub(/"$/, "", name)
            hit = bad(folder "/" name, call)
            rest = substr(rest, RSTART + RLENGTH)
        }
        # A relative first name of a call that takes no descriptor.
        if (!hit && match(line, /^[a-z0-9_]+\("[^"\/][^"]*"/)) {
            name = substr(line, RSTART, RLENGTH); sub(/^[^"]*"/, "", name); sub(/"$/, "", name)
            hit = bad(cwd "/" name, call)
        }
        if (hit) print
    }' "$1"
}

# run <case> <store text> <what the store is after> [sound]: the game traced
# from its exec on, ended with SIGTERM once it is up; with "sound", playing
# through a server of its own.
run() {
    what=$1
    pulseTemp=
    cases=$((cases + 1))
    dir=$work/$cases
    mkdir -p "$dir/home/.config/pulse" "$dir/config" "$dir/runtime" "$dir/tmp" "$dir/cwd"
    chmod 700 "$dir/runtime"
    printf 'enable-shm = no\n' >"$dir/home/.config/pulse/client.conf"
    printf '%b' "$2" >"$dir/config/dak.ini"
    server=
    if [ "${4:-}" = sound ]; then
        # A socket's name holds about a hundred bytes: where the build lies
        # too deep, the server's folder is one of the test's own in /tmp.
        pulse=$dir/p
        if [ ${#pulse} -gt 70 ]; then
            pulse=$(mktemp -d /tmp/dak-pulse.XXXXXX)
            pulseTemp=$pulse
        fi
        sh "$fixture" start "$pulse" >/dev/null
        server=unix:$pulse/runtime/pulse/native
    fi
    # In its own temporary folder, fifos under names an earlier version used
    # there: whoever opens one to read waits for a writer forever. The game
    # keeps the wrapper's process number.
    (
        cd "$dir/cwd"
        HOME=$dir/home XDG_CONFIG_HOME=$dir/config XDG_RUNTIME_DIR=$dir/runtime TMPDIR=$dir/tmp
        export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR TMPDIR
        if [ -n "$server" ]; then
            PULSE_SERVER=$server
            export PULSE_SERVER
        fi
        exec strace -f -qq -s 0 -yy -e signal=none \
            -e trace=%file,%desc,%net -o "$dir/trace" \
            sh -c 'echo $$ >"$1/pid"; mkfifo "$TMPDIR/dak-none-$$.ini" "$TMPDIR/dak-read-$$-1.ini"; exec "$2"' \
            sh "$dir" "$game"
    ) >"$dir/game.log" 2>&1 &
    spid=$!
    i=0
    while [ ! -e "$dir/config/dak.lock" ]; do
        i=$((i + 1))
        if ! alive "$spid" || [ "$i" -gt 200 ]; then
            report "$what: the game did not take its lock"
        fi
        sleep 0.1
    done
    gpid=$(cat "$dir/pid")
    # Up and showing its window (and the box about a damaged store).
    sleep 1
    # The tracer ends with the game it waits for.
    if ! alive "$spid" || ! kill -TERM "$gpid" 2>/dev/null; then
        report "$what: the game ended before it was signalled"
    fi
    i=0
    while alive "$spid"; do
        i=$((i + 1))
        [ "$i" -le 200 ] || report "$what: the game did not end after SIGTERM"
        sleep 0.1
    done
    status=0
    wait "$spid" || status=$?
    spid='' gpid=''
    [ "$status" -eq 0 ] || report "$what: exit status $status"
    [ ! -e "$dir/config/dak.lock" ] || report "$what: dak.lock was left behind"
    case $3 in
    saved)
        grep -qx 'bank=4321' "$dir/config/dak.ini" || report "$what: the record was not saved"
        ;;
    copied)
        set -- "$dir"/config/dak.ini.damaged-*
        [ -f "$1" ] || report "$what: the damaged store was not copied aside"
        ;;
    esac
    if [ -n "$server" ] && grep -q '^dak: no sound' "$dir/game.log"; then
        report "$what: the game did not reach its sound server"
    fi
    report
}

# report [failure]: the trace's offences, then the failure if any.
report() {
    stop
    grep -qF "execve(\"$game\"" "$dir/trace" 2>/dev/null || fail "$what: the game's start is not in the trace"
    found=$(offences "$dir/trace" "$dir" "$dir/tmp" "$pulseTemp")
    if [ -n "$found" ]; then
        printf '%s\n' "$found" | head -n 60 >&2
        lines=$(printf '%s\n' "$found" | wc -l)
        [ "$lines" -le 60 ] || echo "... and $((lines - 60)) lines more, in $dir/trace" >&2
        echo "FAIL $what: the lines above name a folder other users can write to" >&2
        [ -z "${1:-}" ] || echo "FAIL $1" >&2
        exit 1
    fi
    [ -z "${1:-}" ] || { cat "$dir/game.log" >&2; fail "$1"; }
    if grep -q 'Sanitizer\|runtime error' "$dir/game.log"; then
        cat "$dir/game.log" >&2
        fail "$what: a sanitizer report"
    fi
    echo "ok $what: $(wc -l <"$dir/trace") lines traced"
}

run "a whole record" '[player1]\nbank=4321\n' saved
run "a damaged store" '[player1]\nbank=9,000\n' copied
run "a whole record, the sound on" '[player1]\nbank=4321\n' saved sound
