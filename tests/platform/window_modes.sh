#!/bin/bash
# The window's display modes under Xvfb with a window manager (openbox):
# full screen by F11, from --fullscreen back by Alt+Enter, a maximised
# window, and with --scale integer a resized window at the picture's own size
# and a maximised one at twice the size; a key tapped for less than a tick
# still counts. In each the picture is shown (screenshots kept) and a click on the
# menu icon, placed through the window's scaling, opens the options. Each
# game reaches free play by --resume of tests/support/to_free_play.txt.
#
#   tests/platform/window_modes.sh PART BUILD_DIR DATA_DIR [GAME OPTION...]
#
# PART is one of the runs, each a game of its own on a display of its own, so
# that they can run side by side: fullscreen (F11 in the window), windowed
# (Alt+Enter from full screen), maximised, integer-resized, integer-maximised;
# all runs them in turn.
# The game options go to every run (e.g. --vsync, --filter linear).
# Needs xvfb, openbox, xdotool and imagemagick.
set -u
part=${1:?part: fullscreen, windowed, maximised, integer-resized, integer-maximised or all}
build=${2:?build folder}
data=${3:?data folder}
shift 3
work=$(mktemp -d)
game_pid=""
. "$(dirname "$0")/../support/x_display.sh"
trap 'kill_game; stop_display' EXIT
start_display 1920x1200 wm

fail() { echo "window modes: $*" >&2; echo "kept: $work" >&2; exit 1; }
state() { tail -n 1 "$states" 2>/dev/null; }
wait_for() {
    for _ in $(seq $(( $2 * 10 ))); do
        state | grep -q "$1" && return 0
        sleep 0.1
    done
    fail "$step: no state matching $1"
}
tap() { xdotool keydown --window "$window" "$1"; sleep 0.06; xdotool keyup --window "$window" "$1"; sleep 0.1; }

# Picture pixel $1,$2 as a position in the window, through the scaling of $scale.
picture_to_window() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    awk -v W="$WIDTH" -v H="$HEIGHT" -v px="$1" -v py="$2" -v mode="$scale" 'BEGIN {
        k = int(W / 959); if (int(H / 539) < k) k = int(H / 539)
        if (mode == "integer" && k >= 1) { w = 959 * k; h = 539 * k }
        else if (W * 539 <= H * 959) { w = W; h = int(W * 539 / 959) }
        else { h = H; w = int(H * 959 / 539) }
        printf "%d %d %d %d\n", int((W - w) / 2) + int((px + 0.5) * w / 959), int((H - h) / 2) + int((py + 0.5) * h / 539), W, H
    }'
}
click_picture() {
    read -r x y _ _ < <(picture_to_window "$1" "$2")
    xdotool mousemove --window "$window" "$x" "$y" mousedown 1; sleep 0.06; xdotool mouseup 1; sleep 0.1
}
# The menu icon opens the options; Escape closes them again.
check_icon() {
    step=$1
    sleep 0.5
    read -r _ _ width height < <(picture_to_window 0 0)
    import -window root -quality 10 "$work/$step.png"  # zlib's fastest level
    click_picture 920 37
    wait_for '"menuPage":3}' 3
    wait_for '"screenAlpha":135,' 3
    import -window root -quality 10 "$work/$step-options.png"
    # A tap far shorter than a tick still counts once: the options close.
    xdotool key --window "$window" Escape
    wait_for '"menuOpen":0,' 3
    echo "window modes: $step (${width}x$height): the icon opened the options"
}
maximise() {  # a double click on the title bar, just above the client area
    local x y
    x=$(xwininfo -id "$window" | awk '/Absolute upper-left X/ { print $NF }')
    y=$(xwininfo -id "$window" | awk '/Absolute upper-left Y/ { print $NF }')
    xdotool mousemove $((x + 300)) $((y - 8)) click --repeat 2 --delay 80 1
    sleep 1
}
# The game replays the opening and plays on from free play: the first state
# line after the script's is the window's own.
opening=$(dirname "$0")/../support/to_free_play.txt
first_own_tick=$(($(awk '!/^#/ { ticks += $1 } END { print ticks }' "$opening") + 1))
start_game() {
    scale=$1
    shift
    states=$work/$run.jsonl
    step="$run: start"
    "$build/gloamhall" "$@" --scale "$scale" --data "$data" --save "$work/save" --state "$states" \
        --resume "$opening" >"$work/$run.log" 2>&1 &
    game_pid=$!
    for _ in $(seq 300); do
        grep -q "^{\"tick\":$first_own_tick," "$states" 2>/dev/null && break
        sleep 0.1
    done
    grep "^{\"tick\":$first_own_tick," "$states" 2>/dev/null | grep -q '"dialogueActive":0,' ||
        fail "$step: no free play at tick $first_own_tick"
    window=$(xdotool search --sync --name "Gloamhall-Demo" | head -1)
    [ -n "$window" ] || fail "no window"
    xdotool windowactivate --sync "$window"
}
stop_game() { kill "$game_pid"; wait "$game_pid" 2>/dev/null; game_pid=""; }

run_part() {
    run=$1
    shift
    case $run in
    fullscreen)
        start_game aspect "$@"
        tap F11
        check_icon fullscreen ;;
    windowed)
        start_game aspect --fullscreen "$@"
        for _ in $(seq 30); do
            read -r _ _ width _ < <(picture_to_window 0 0)
            [ "$width" = 1920 ] && break
            sleep 0.1
        done
        [ "$width" = 1920 ] || fail "$run: --fullscreen gave a window $width wide"
        confirms=$(grep -c '"confirmPressed":1' "$states")
        xdotool keydown --window "$window" alt keydown Return; sleep 0.06; xdotool keyup Return keyup alt; sleep 0.3
        [ "$(grep -c '"confirmPressed":1' "$states")" = "$confirms" ] || fail "the Enter of Alt+Enter reached the game"
        check_icon windowed ;;
    maximised)
        start_game aspect "$@"
        maximise
        check_icon maximised ;;
    integer-resized)
        start_game integer "$@"
        xdotool windowsize --sync "$window" 1500 900
        check_icon integer-resized ;;
    integer-maximised)
        start_game integer "$@"
        maximise
        check_icon integer-maximised ;;
    *) fail "no part $run" ;;
    esac
    stop_game
}

if [ "$part" = all ]; then
    for each in fullscreen windowed maximised integer-resized integer-maximised; do run_part "$each" "$@"; done
else
    run_part "$part" "$@"
fi
echo "window modes: $part passed (screenshots in $work)"
