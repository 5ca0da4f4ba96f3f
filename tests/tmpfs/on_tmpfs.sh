#!/bin/sh
# Runs the named tests of a test program with the temporary folder on a
# memory file system (tmpfs, the default on many systems), where writes and
# syncs cost nothing: no test of the store may depend on how long a sync
# takes. The folder is one of the run's own, in /dev/shm where that is a
# tmpfs, else (as root) a tmpfs mounted in a mount namespace of its own;
# removed at the end. Exits with 77 (skipped) where neither can be had.
#   on_tmpfs.sh <test program> <gtest filter>
set -eu
program=$1
filter=$2

run() {
    [ "$(stat -f -c %T "$1")" = tmpfs ] || { echo "FAIL $1 is not on a tmpfs" >&2; exit 1; }
    echo "TMPDIR=$1 (tmpfs): $program --gtest_filter=$filter"
    TMPDIR=$1 "$program" --gtest_filter="$filter" --gtest_brief=1
}

if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ -w /dev/shm ]; then
    work=$(mktemp -d /dev/shm/dak-tmpfs.XXXXXX)
    trap 'chmod -R u+rwx "$work" 2>/dev/null || true; rm -rf "$work"' EXIT
    run "$work"
    exit 0
fi
if [ "$(id -u)" = 0 ]; then
    work=$(mktemp -d "${TMPDIR:-/tmp}/dak-tmpfs.XXXXXX")
    trap 'rmdir "$work" 2>/dev/null || true' EXIT
    # shellcheck disable=SC2016 # expanded by the inner shell
    if unshare -m true 2>/dev/null; then
        echo "TMPDIR=$work (a tmpfs of a mount namespace of its own): $program --gtest_filter=$filter"
        unshare -m sh -c 'mount -t tmpfs -o mode=700 tmpfs "$1" &&
            [ "$(stat -f -c %T "$1")" = tmpfs ] &&
            TMPDIR=$1 exec "$2" --gtest_filter="$3" --gtest_brief=1' sh "$work" "$program" "$filter"
        exit $?
    fi
fi
echo "no tmpfs to be had here: /dev/shm is none and no mount namespace can be made" >&2
exit 77
