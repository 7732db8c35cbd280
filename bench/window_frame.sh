#!/bin/sh
# Window frames and window memory, against a bare window of the same size in the same run.
#
#   bench/window_frame.sh [build-dir]        RUNS=3 FRAMES=900 bench/window_frame.sh
#
# For the busiest level (SunFlower 6: the combine, crops, effects) and for Wheat 4, at 1280x720
# under Xvfb (started here when there is no display), unpaced: the game's frame report (median
# and p95 in ms and as multiples of the bare clear-and-swap it measures at start-up, draw calls
# and triangles per frame) and its peak memory (maximum resident set size) against that of
# bench_bare_window, a window with the same OpenGL context that only clears and swaps, and against
# that of the same window drawing one triangle with one shader: what the driver takes for drawing
# anything (a software driver's shader compiler and code generator), so the memory above it is
# the game's own and that of the shaders and pictures it adds.
set -eu
build=${1:-build}
runs=${RUNS:-1}
frames=${FRAMES:-900}
game="$build/furrow"
bare="$build/bench_bare_window"
for program in "$game" "$bare"; do
    [ -x "$program" ] || { echo "window_frame: $program is not built (cmake --build $build)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "window_frame: /usr/bin/time is needed (the time package)" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1280x720x24" "$0" "$@"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Peak memory in MB of the command's run, from /usr/bin/time -v.
peak_mb() {
    awk -F: '/Maximum resident set size/ { printf "%.1f", $2 / 1024 }' "$1"
}
# Processor seconds (user and system, every thread) of the run: steadier than the wall clock on a
# busy machine, since the software renderer's threads are counted while they work.
cpu_s() {
    awk -F: '/User time/ { u = $2 } /System time/ { s = $2 } END { printf "%.1f", u + s }' "$1"
}

echo "load: $(uptime | sed 's/.*load average: //')"
bare_total=0
for run in $(seq "$runs"); do
    /usr/bin/time -v "$bare" 600 1280 720 > "$work/bare.out" 2> "$work/bare.time"
    bare_mb=$(peak_mb "$work/bare.time")
    echo "bare window, run $run: $(cat "$work/bare.out"); peak memory $bare_mb MB"
    bare_total=$(awk "BEGIN { print $bare_total + $bare_mb }")
done
bare_mb=$(awk "BEGIN { printf \"%.1f\", $bare_total / $runs }")
drawing_total=0
for run in $(seq "$runs"); do
    /usr/bin/time -v "$bare" 600 1280 720 draw > "$work/bare.out" 2> "$work/bare.time"
    drawing_mb=$(peak_mb "$work/bare.time")
    echo "bare window drawing, run $run: $(cat "$work/bare.out"); peak memory $drawing_mb MB"
    drawing_total=$(awk "BEGIN { print $drawing_total + $drawing_mb }")
done
drawing_mb=$(awk "BEGIN { printf \"%.1f\", $drawing_total / $runs }")

for level in "SunFlower 6" "Wheat 4"; do
    set -- $level
    for run in $(seq "$runs"); do
        rm -rf "$work/data"
        /usr/bin/time -v "$game" --autopilot --mode "$1" --level "$2" --frames "$frames" --no-pace --frame-report \
            --data-dir "$work/data" > "$work/game.out" 2> "$work/game.time"
        mb=$(peak_mb "$work/game.time")
        echo "$1 $2, run $run: $(grep '^bare clear-and-swap' "$work/game.out")"
        echo "$1 $2, run $run: peak memory $mb MB, $(awk "BEGIN { printf \"%.1f\", $mb - $bare_mb }") MB above the bare window ($bare_mb MB), $(awk "BEGIN { printf \"%.1f\", $mb - $drawing_mb }") above the one drawing a triangle ($drawing_mb MB); $(cpu_s "$work/game.time") processor seconds for $frames frames and the start"
    done
done
echo "load: $(uptime | sed 's/.*load average: //')"
