#!/bin/bash
# The window's input and its saves under Xvfb (with openbox), driven by
# xdotool, for tests/e2e/window_input_test.cpp, which reads the state lines
# as they come and kills the game right after the line of a slider's
# release. Free play by --resume of tests/support/to_free_play.txt; then
# every input shorter than a tick: a click on the menu icon opens the
# options; every key the game reads is tapped there (the options ignore all
# but X, which closes them); Escape opens the menu and closes it again; the
# icon again; a press on the music knob followed at once by a move off it
# (the drag must start all the same), held, moved, and let go at once after
# a last move.
#
#   tests/e2e/window_input.sh WORK GAME DATA_DIR
#
# Prints "game PID" once the game runs and "own TICK", the first tick of the
# window's own input; the state lines go to WORK/window.jsonl, the save
# folder is WORK/save. Needs xvfb, openbox and xdotool.
set -u
work=${1:?work folder}
game=${2:?the gloamhall binary}
data=${3:?data folder}
game_pid=""
. "$(dirname "$0")/../support/x_display.sh"
trap 'kill_game; stop_display' EXIT
start_display 1280x800 wm

die() { echo "window input: $*" >&2; exit 1; }
states=$work/window.jsonl
wait_for() {
    for _ in $(seq $(($2 * 20))); do
        tail -n 1 "$states" 2>/dev/null | grep -q -- "$1" && return 0
        sleep 0.05
    done
    die "no state matching $1 within $2 s"
}
# The tick of the last whole state line.
last_tick() { tail -n 1 "$states" 2>/dev/null | sed -n 's/^{"tick":\([0-9]*\),.*/\1/p'; }
# Waits until the game has run N more ticks, so that what was just sent has
# been read before the next input comes: a game held up for longer than the
# pause between taps would otherwise read taps of different keys on one tick.
ticks_pass() {
    local from
    from=$(last_tick)
    for _ in $(seq 200); do
        [ "$(last_tick)" -ge "$((${from:-0} + $1))" ] 2>/dev/null && return 0
        sleep 0.02
    done
    die "the game ran no $1 ticks within 4 s"
}
# Down and up at once, far within one 15 ms tick.
tap() { xdotool keydown "$1" keyup "$1"; ticks_pass 3; }
tap_click() { xdotool mousemove --window "$window" "$1" "$2" sleep 0.1 mousedown 1 mouseup 1; sleep 0.1; }
options_open() {
    wait_for '"menuPage":3}' 3
    wait_for '"menuScreen":{"screenAlpha":135,"stage":1,' 3
}

opening=$(dirname "$0")/../support/to_free_play.txt
own=$(($(awk '!/^#/ { ticks += $1 } END { print ticks }' "$opening") + 1))
"$game" --data "$data" --save "$work/save" --state "$states" --resume "$opening" >"$work/game.log" 2>&1 &
game_pid=$!
echo "game $game_pid"
echo "own $own"
for _ in $(seq 300); do
    grep -q "^{\"tick\":$own," "$states" 2>/dev/null && break
    sleep 0.1
done
grep "^{\"tick\":$own," "$states" 2>/dev/null | grep -q '"dialogueActive":0,' || die "no free play at tick $own"
window=$(xdotool search --sync --name "Gloamhall-Demo" | head -n 1)
[ -n "$window" ] || die "no window"
xdotool windowactivate --sync "$window"

tap_click 920 37
options_open
for key in Left a Right d Up w Down s Return z; do
    tap "$key"
done
tap x
wait_for '"menuOpen":0,' 3
tap Escape
wait_for '"menuScreen":{"screenAlpha":135,"stage":1,' 3
tap Escape
wait_for '"menuOpen":0,' 3
tap_click 920 37
options_open
xdotool mousemove --window "$window" 599 163 sleep 0.1 mousedown 1 mousemove --window "$window" 660 400
sleep 0.2
# Let go at once after a move: the release tick saves a volume of its own.
xdotool mousemove --window "$window" 640 400 sleep 0.1 mousemove --window "$window" 620 400 mouseup 1
for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && die "the game still runs: no release of the music slider was seen"
game_pid=""
echo "window input: played"
