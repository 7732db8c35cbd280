#!/bin/sh
# The clean default build (what `make test` builds: RelWithDebInfo, tests and benchmarks included)
# with 2 jobs and no compiler cache, in a fresh folder that is removed afterwards.
#
#   bench/clean_build.sh [jobs=2]
#
# Prints the wall time and the processor time (user and system, every compiler); on a shared
# machine the processor time over the job count is what that many free cores would take. The
# slowest sources come from ninja's log.
set -eu
jobs=${1:-2}
here=$(cd "$(dirname "$0")/.." && pwd)
[ -x /usr/bin/time ] || { echo "clean_build: /usr/bin/time is needed (the time package)" >&2; exit 1; }
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

echo "load: $(uptime | sed 's/.*load average: //')"
CMAKE_CXX_COMPILER_LAUNCHER= cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER_LAUNCHER= >"$dir/configure.log" 2>&1 ||
    { cat "$dir/configure.log" >&2; exit 1; }
/usr/bin/time -f "%e %U %S" -o "$dir/time" cmake --build "$dir" -j "$jobs" >"$dir/out" 2>&1 ||
    { tail -n 30 "$dir/out" >&2; exit 1; }
read -r wall user sys <"$dir/time"
awk -v w="$wall" -v u="$user" -v s="$sys" -v j="$jobs" 'BEGIN {
    printf "clean build with %d jobs: %d min %02d s wall; %.0f processor seconds (%d min %02d s on %d free cores; goal 8 min)\n",
        j, w / 60, w % 60, u + s, (u + s) / j / 60, ((u + s) / j) % 60, j
}'
echo "slowest sources (seconds):"
awk 'NR > 1 { printf "%6.1f %s\n", ($2 - $1) / 1000, $4 }' "$dir/.ninja_log" | sort -rn | head -n 8
du -sh "$dir" | awk '{ print "build folder: " $1 }'
echo "load: $(uptime | sed 's/.*load average: //')"
