#!/bin/bash
# A window size in gloamhall.ini larger than the screen opens a window held
# to the screen, with a warning, and the size written back on closing is one
# the screen holds.
#
#   tests/platform/window_size.sh BUILD_DIR DATA_DIR
#
# Needs xvfb and xdotool.
set -u
build=${1:?build folder}
data=${2:?data folder}
work=$(mktemp -d)
game_pid=""
. "$(dirname "$0")/../support/x_display.sh"
trap 'kill_game; stop_display' EXIT
fail() { echo "window size: $*" >&2; echo "kept: $work" >&2; exit 1; }
start_display 1280x800
ini=$XDG_CONFIG_HOME/gloamhall/gloamhall.ini
mkdir -p "$(dirname "$ini")"
printf 'window_width = 16384\nwindow_height = 12000\n' >"$ini"
"$build/gloamhall" --data "$data" --save "$work/save" --ticks 100 >"$work/out" 2>"$work/err" &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name "Gloamhall-Demo" | head -n 1)
[ -n "$window" ] || fail "no window: $(cat "$work/err")"
eval "$(xdotool getwindowgeometry --shell "$window")"
wait "$game_pid" || fail "exit status $?: $(cat "$work/err")"
game_pid=""
[ "$WIDTH" -le 1280 ] && [ "$HEIGHT" -le 800 ] || fail "the window opened at $WIDTH by $HEIGHT on a 1280 by 800 screen"
grep -q "window: the window size of gloamhall.ini, 16384 by 12000, is larger than the screen's 1280 by 800; the window opens at 1280 by 800" \
    "$work/err" || fail "no warning: $(cat "$work/err")"
width=$(sed -n 's/^window_width *= *//p' "$ini")
height=$(sed -n 's/^window_height *= *//p' "$ini")
[ "${width:-0}" -le 1280 ] && [ "${height:-0}" -le 800 ] && [ "${width:-0}" -gt 0 ] ||
    fail "remembered $width by $height: $(cat "$ini")"
rm -rf "$work"
