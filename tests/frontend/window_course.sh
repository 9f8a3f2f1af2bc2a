#!/bin/bash
# Plays the front-end course in the real window under Xvfb with xdotool:
# title, the opening, the menu by Escape, the options by the icon with two
# slider drags, the close icon, Down and Enter back to the title and a second
# game; then starts the program again and checks that it read the volumes.
#
#   tests/frontend/window_course.sh BUILD_DIR DATA_DIR
#
# Needs xvfb, xdotool and imagemagick. Keys and buttons are held for 60 ms:
# the game samples them once per 15 ms tick.
set -u
build=${1:?build folder}
data=${2:?data folder}
work=$(mktemp -d)
game_pid=""
. "$(dirname "$0")/../support/x_display.sh"
trap 'kill_game; stop_display' EXIT
start_display 1280x800

fail() { echo "window course: $*" >&2; echo "kept: $work" >&2; exit 1; }
states=$work/run1.jsonl
state() { tail -n 1 "$states" 2>/dev/null; }
# Waits until the latest state line matches a pattern (at most $2 seconds).
wait_for() {
    for _ in $(seq $(( $2 * 10 ))); do
        state | grep -q "$1" && return 0
        sleep 0.1
    done
    fail "no state matching $1"
}
tap() { xdotool keydown --window "$window" "$1"; sleep 0.06; xdotool keyup --window "$window" "$1"; sleep 0.1; }
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1; sleep 0.06; xdotool mouseup 1; sleep 0.1; }
drag() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1; sleep 0.06
    xdotool mousemove --window "$window" "$3" "$4"; sleep 0.1
    xdotool mouseup 1; sleep 0.1
}

"$build/gloamhall" --data "$data" --save "$work/save" --state "$states" >"$work/run1.log" 2>&1 &
game_pid=$!
wait_for '"currentScene":1,' 20
window=$(xdotool search --sync --name "Gloamhall-Demo" | head -1)
[ -n "$window" ] || fail "no window"
wait_for '"titlePhase":1,' 10
tap Return
wait_for '"currentScene":2,' 5
for _ in $(seq 60); do  # the opening, one click per line
    state | grep -q '"dialogueActive":0,' && break
    click 400 300; sleep 0.5
done
wait_for '"dialogueActive":0,' 2
tap Escape
wait_for '"screenAlpha":135,' 3
tap Escape
wait_for '"menuOpen":0,' 2
click 920 37
wait_for '"menuPage":3}' 2
wait_for '"screenAlpha":135,' 3
drag 599 163 679 300   # music to 99
drag 599 263 200 263   # effect to 0
wait_for '"volume":\[99,0,80\]' 2
import -window root "$work/options.png"
click 900 475
wait_for '"menuOpen":0,' 2
tap Escape
wait_for '"screenAlpha":135,' 3
tap Down
tap Return
wait_for '"currentScene":1,' 5
wait_for '"titlePhase":1,' 10
tap Return
wait_for '"currentScene":2,' 5
# Ctrl+Q closes the game as the window's close does: exit status 0.
xdotool key ctrl+q
for _ in $(seq 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "Ctrl+Q did not close the game"
wait "$game_pid" || fail "the game closed by Ctrl+Q exited with status $?"

states=$work/run2.jsonl
"$build/gloamhall" --data "$data" --save "$work/save" --state "$states" >"$work/run2.log" 2>&1 &
game_pid=$!
wait_for '"tick":' 10
head -n 1 "$states" | grep -q '"volume":\[99,0,80\]' || fail "the second start did not read the saved volumes"
kill "$game_pid"; wait "$game_pid" 2>/dev/null
game_pid=""
echo "window course: passed ($work/options.png)"
