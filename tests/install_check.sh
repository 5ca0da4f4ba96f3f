#!/bin/sh
# The game installed as a desktop sees it.
#   install_check.sh install <build> <prefix>     cmake --install into a fresh prefix
#   install_check.sh validate <prefix> <id> <source>
#                                                 the entry and the metainfo pass their validators,
#                                                 and the metainfo's screenshot is in the repository
#   install_check.sh files <prefix> <id>          every installed file in place, and nothing else
#   install_check.sh run <prefix>                 the installed game starts, and a SIGTERM
#                                                 ends it cleanly with the record saved
#   install_check.sh clean <prefix>               removes the prefix
set -eu
action=$1
shift

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

icon_sizes="16 24 32 48 64 128 256 512"

# Sets width and height from a PNG's header.
png_size() {
    [ "$(od -An -c -j1 -N3 "$1" | tr -d ' ')" = PNG ] || fail "$1 is not a PNG"
    set -- $(od -An -tu1 -j16 -N8 "$1")
    width=$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 ))
    height=$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))
}

case "$action" in
install)
    build=$1 prefix=$2
    rm -rf "$prefix"
    cmake --install "$build" --prefix "$prefix"
    ;;

validate)
    prefix=$1 id=$2 source=$3
    command -v desktop-file-validate >/dev/null || fail "desktop-file-validate is not installed (desktop-file-utils)"
    command -v appstreamcli >/dev/null || fail "appstreamcli is not installed (appstream)"
    desktop-file-validate "$prefix/share/applications/$id.desktop"
    echo "desktop-file-validate: no complaints"
    meta=$prefix/share/metainfo/$id.metainfo.xml
    appstreamcli validate --no-net --pedantic "$meta"

    # The screenshot is read from the repository: the file is there, at the
    # size the metainfo gives.
    image=$(sed -n 's|.*<image[^>]*>[^<]*/raw/HEAD/\([^<]*\)</image>.*|\1|p' "$meta")
    [ -n "$image" ] || fail "the metainfo names no screenshot in the repository"
    png=$source/$image
    [ -f "$png" ] || fail "the screenshot $image is not in the repository"
    png_size "$png"
    grep -q "<image type=\"source\" width=\"$width\" height=\"$height\">" "$meta" ||
        fail "the metainfo does not give the screenshot's size, $width x $height"
    echo "screenshot $image, $width x $height"
    ;;

files)
    prefix=$1 id=$2
    expected=$(mktemp)
    found=$(mktemp)
    trap 'rm -f "$expected" "$found"' EXIT
    {
        echo bin/dak
        echo share/applications/$id.desktop
        echo share/metainfo/$id.metainfo.xml
        for size in $icon_sizes; do
            echo share/icons/hicolor/${size}x$size/apps/$id.png
        done
        echo share/icons/hicolor/scalable/apps/$id.svg
        echo share/doc/dak/README.md
        echo share/doc/dak/LICENSE
    } | sort >"$expected"
    (cd "$prefix" && find . -type f | sed 's|^\./||' | sort) >"$found"
    diff -u "$expected" "$found" || fail "the installed files differ from the list (- missing, + unexpected)"
    [ -x "$prefix/bin/dak" ] || fail "bin/dak is not executable"

    # Each picture of the icon theme is a PNG of its size.
    for size in $icon_sizes; do
        png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
        png_size "$png"
        [ "$width" -eq "$size" ] && [ "$height" -eq "$size" ] || fail "$png is $width x $height, not $size x $size"
    done
    grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/$id.svg" || fail "the scalable icon is not SVG"

    # The entry, the metainfo and the icon name one another.
    entry=$prefix/share/applications/$id.desktop
    grep -qx "Icon=$id" "$entry" || fail "the entry's Icon is not $id"
    grep -qxF "Exec=$prefix/bin/dak" "$entry" || grep -qxF "Exec=\"$prefix/bin/dak\"" "$entry" ||
        fail "the entry does not start the installed game"
    grep -qx "Terminal=false" "$entry" || fail "the entry asks for a terminal"
    grep -q "^Categories=.*Game;" "$entry" || fail "the entry is not in the Game category"
    meta=$prefix/share/metainfo/$id.metainfo.xml
    grep -q "<id>$id</id>" "$meta" || fail "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$meta" || fail "the metainfo does not launch $id.desktop"
    echo "all $(wc -l <"$expected") files in place"
    ;;

run)
    prefix=$1
    home=$(mktemp -d)
    trap 'rm -rf "$home"' EXIT
    mkdir -p "$home/config" "$home/runtime"
    chmod 700 "$home/runtime"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=offscreen \
        "$prefix/bin/dak" >"$home/log" 2>&1 &
    pid=$!

    # Up: alive, and its processor time has stood still for half a second
    # (start-up done, waiting in its event loop). At most 30 s.
    ticks() { awk '{print $14 + $15}' "/proc/$pid/stat" 2>/dev/null || echo gone; }
    last=$(ticks) still=0 waited=0
    while [ "$still" -lt 5 ]; do
        kill -0 "$pid" 2>/dev/null || { cat "$home/log" >&2; fail "the game ended by itself"; }
        [ "$waited" -lt 300 ] || { kill -KILL "$pid"; fail "the game did not settle within 30 s"; }
        sleep 0.1
        waited=$((waited + 1))
        now=$(ticks)
        if [ "$now" = "$last" ]; then still=$((still + 1)); else still=0; fi
        last=$now
    done
    caught=$(awk '/^SigCgt:/ {print $2}' "/proc/$pid/status")
    echo "the game is up after $(awk "BEGIN {print $waited / 10}") s; signals it catches: $caught"

    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    cat "$home/log"
    [ "$status" -eq 0 ] || fail "the game ended with status $status on SIGTERM instead of 0$( [ "$status" -eq 143 ] && echo ' (killed by the signal: it does not catch SIGTERM)')"
    store=$home/config/dak.ini
    [ -s "$store" ] || fail "no record saved in $store"
    grep -q '^\[player1\]' "$store" || fail "the saved record has no [player1] group"
    echo "ended with status 0 and saved $store:"
    cat "$store"
    ;;

clean)
    rm -rf "$1"
    ;;

*)
    echo "usage: $0 install|validate|files|run|clean ..." >&2
    exit 2
    ;;
esac
