#!/bin/sh
# Headless peak memory over every level, and the install size.
#
#   bench/headless_size.sh [build-dir]
#
# Peak memory: the maximum resident set size (from /usr/bin/time -v) of the autopilot playing all
# 21 levels headless, menus and models loaded as in a game. Install size: the game's binary with
# its symbols stripped, plus the assets folder it ships with.
set -eu
build=${1:-build}
game="$build/furrow"
here=$(dirname "$0")
assets="$here/../assets"
[ -x "$game" ] || { echo "headless_size: $game is not built (cmake --build $build)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "headless_size: /usr/bin/time is needed (the time package)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/time -v "$game" --headless --autopilot --all --data-dir "$work/data" --assets "$assets" \
    >"$work/out" 2>"$work/time" || { cat "$work/out" "$work/time" >&2; exit 1; }
peak_kb=$(sed -n 's/^[[:space:]]*Maximum resident set size (kbytes): //p' "$work/time")
tail -n 1 "$work/out"
awk -v kb="$peak_kb" 'BEGIN { printf "headless peak memory, 21 levels: %.1f MB (goal 40 MB or less)\n", kb / 1024 }'

strip -o "$work/furrow" "$game"
binary=$(wc -c <"$work/furrow")
data=$(du -sb "$assets" | cut -f1)
awk -v b="$binary" -v a="$data" 'BEGIN {
    printf "install: stripped binary %.1f MB + assets %.1f MB = %.1f MB (goal 15 MB or less)\n", b / 1e6, a / 1e6, (b + a) / 1e6
}'
