#!/usr/bin/env bash
# Remakes the README's pictures: the game itself plays each level with the autopilot in a
# 1280x720 window (under Xvfb when there is no display) and saves the last frame. The levels run
# at a fixed 1/30 s of game time per frame (--step), so frame N is the same moment on any machine:
# a level's moments are at 30 frames per game second (`--log-level debug` narrates the tasks).
#   tools/make_screenshots.sh [build/furrow] [picture...]   (default: all of them)
set -euo pipefail
cd "$(dirname "$0")/.."
furrow=${1:-build/furrow}
shift || true
wanted=" $* "
want() { [ "$wanted" = "  " ] || [[ "$wanted" == *" $1 "* ]]; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shot() {  # name mode level frames
  want "$1" || return 0
  local run=("$furrow" --autopilot --mode "$2" --level "$3" --frames "$4" --step 0.0333333 --screenshot "docs/$1.png"
             --data-dir "$data/$1")
  if [ -n "${DISPLAY:-}" ]; then "${run[@]}"; else xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"; fi
}
# The menu pictures: a player who has accepted the consent and chosen a name and an avatar.
menu_shot() {  # name frames options...
  local name=$1 frames=$2; shift 2
  want "$name" || return 0
  local dir="$data/$name"
  mkdir -p "$dir"
  printf 'prefs.set_int("IsFirstTime", 1)\nprefs.set_int("AvatarCalled", 1)\nprefs.set_string("SelectedAvatarName", "Sam")\nprefs.save()\n' > "$dir/prep.lua"
  "$furrow" --headless --script "$dir/prep.lua" --data-dir "$dir" > /dev/null
  local run=("$furrow" "$@" --frames "$frames" --screenshot "docs/$name.png" --data-dir "$dir")
  if [ -n "${DISPLAY:-}" ]; then "${run[@]}"; else xvfb-run -a -s "-screen 0 1280x720x24" "${run[@]}"; fi
}
menu_shot main_menu 90 --scene menu
menu_shot tractor_shop 284 --autopilot --from-menu --ad-fill 0
shot plough Wheat 1 1500
shot sow Corn 2 1380
shot harvest SunFlower 6 1500
shot trolley Wheat 7 750    # on the way to the harvester (its task: 13.7 s to 34.6 s)
shot pour Wheat 7 1125      # the harvester pours into the trolley (34.6 s to 37.6 s)
shot park Wheat 7 2450      # parking (60.6 s to 84.2 s)
shot hud Wheat 1 650
# Left to its end: the run stops when the autopilot has finished, on the level-complete panel.
shot level_complete Wheat 1 100000
