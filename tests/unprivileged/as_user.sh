#!/bin/sh
# Runs the named tests of a test program as a user whom file modes stop: as
# root, as nobody:nogroup without supplementary groups (root reads and writes
# through any mode, and those tests skip); as anyone else, as that user. HOME,
# TMPDIR and the XDG folders lie in a folder of its own, removed at the end.
# Fails unless every test named ran and passed: none skipped, none missing.
#   as_user.sh <test program> <Suite.Test:Suite.Test:...>
set -eu
program=$(realpath "$1")
filter=$2
wanted=$(printf '%s\n' "$filter" | tr ':' '\n' | grep -c .)

fail() {
    echo "FAIL $*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/dak-as-user.XXXXXX")
# A test that fails half way may leave a folder it made unreadable.
trap 'chmod -R u+rwx "$work" 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir "$work/home" "$work/tmp" "$work/config" "$work/cache" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"

as=
if [ "$(id -u)" = 0 ]; then
    as="setpriv --reuid=nobody --regid=nogroup --clear-groups --"
    chown -R nobody:nogroup "$work"
    $as test -w "$work/tmp" ||
        fail "nobody cannot reach $work: set TMPDIR to a folder others may enter"
    # The build folder may be closed to others (a clone under /root).
    if ! $as test -x "$program"; then
        cp "$program" "$work/program"
        program=$work/program
    fi
    # So may the sanitizer's suppressions, in the source tree.
    supp=$(printf '%s' "${LSAN_OPTIONS:-}" | sed -n 's/^\(.*:\)\{0,1\}suppressions=\([^:]*\).*/\2/p')
    if [ -n "$supp" ] && ! $as test -r "$supp"; then
        cp "$supp" "$work/lsan.supp"
        LSAN_OPTIONS=$(printf '%s' "$LSAN_OPTIONS" | sed "s#suppressions=[^:]*#suppressions=$work/lsan.supp#")
    fi
    echo "as root: running $filter as nobody:nogroup"
else
    echo "as $(id -un), whom file modes stop: running $filter as this user, as test_platform does too"
fi

# Only what the tests need, and the sanitizers' options where they are set.
set -- HOME="$work/home" TMPDIR="$work/tmp" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=offscreen
for name in PATH LANG LC_ALL ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do
    eval "given=\${$name+x} value=\${$name-}"
    [ -z "$given" ] || set -- "$@" "$name=$value"
done

# Ended well before ctest's limit, so the folder is still removed.
status=0
(cd "$work/tmp" && timeout -k 5 90 $as env -i "$@" "$program" --gtest_filter="$filter" --gtest_color=no) \
    >"$work/out" 2>&1 || status=$?
cat "$work/out"
[ "$status" = 0 ] || fail "the tests failed (status $status)"
! grep -q '^\[  SKIPPED \]' "$work/out" || fail "tests were skipped"
ran=$(grep -c '^\[       OK \]' "$work/out" || true)
[ "$ran" = "$wanted" ] || fail "$ran of the $wanted tests named ran"
