#!/bin/bash
# The game in a real window under Xvfb (with openbox, so that Alt+F4 closes
# the window as on a desktop), driven by xdotool, in two parts, each a game
# of its own on a display of its own so that they run side by side:
#
#   opening    start, the title (F3 shows its figures over the picture; the
#              frame hashes stay the replay's), another window taking the
#              focus (no tick may run until it is given back), a new game, a
#              few lines of the opening by clicks
#   freeplay   --resume of tests/support/to_free_play.txt to free play, a
#              walk, the menu by J (given to Escape in gloamhall.ini)
#
# Each step leaves a screenshot that must not be black; each part quits by
# closing the window, with exit status 0 and the window's size remembered.
# The run is recorded with --record, and the recording replayed headless
# must give the window's state lines tick for tick (in freeplay also those
# of the ticks --resume replayed).
#
#   tests/e2e/window_e2e.sh PART GLOAMHALL DATA_DIR
#
# Needs xvfb, openbox, xdotool and imagemagick. Keys and the button are held
# for 60 ms, so that the game's 15 ms tick sees them.
set -u
part=${1:?part: opening or freeplay}
game=${2:?the gloamhall binary}
data=${3:?data folder}
work=$(mktemp -d)
. "$(dirname "$0")/../support/x_display.sh"
pids=()
trap 'kill "${pids[@]}" 2>/dev/null; stop_display' EXIT
start_display 1280x800 wm

die() { echo "window end-to-end: $*" >&2; echo "kept: $work" >&2; exit 1; }
# Waits up to $2 seconds for the newest state line to match $1.
await() {
    local until=$((SECONDS + $2))
    while [ $SECONDS -le "$until" ]; do
        tail -n 1 "$work/window.jsonl" 2>/dev/null | grep -q -- "$1" && return 0
        sleep 0.1
    done
    die "no state matching $1 within $2 s"
}
press() { xdotool keydown "$1" sleep 0.06 keyup "$1" sleep 0.1; }
click() { xdotool mousemove --window "$window" 400 300 mousedown 1 sleep 0.06 mouseup 1; }
# A screenshot of the screen, refused when (nearly) black.
shot() {
    import -window root -quality 10 "$work/$1.png" || die "no screenshot $1"  # zlib's fastest level
    local mean
    mean=$(convert "$work/$1.png" -colorspace Gray -format '%[fx:mean]' info:)
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || die "screenshot $1 is black (mean $mean)"
    echo "$1: mean brightness $mean"
}

config=$work/config/gloamhall/gloamhall.ini
mkdir -p "${config%/*}"
printf 'key_escape = J ESCAPE\n' >"$config"
# Starts the game with the options given, and waits for its window.
start_game() {
    "$game" --data "$data" --save "$work/save" --state "$work/window.jsonl" $hashes --record "$work/run.txt" \
        "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    pids+=($game_pid)
    await '"currentScene":[12],' 30
    window=$(xdotool search --sync --name "Gloamhall-Demo" | head -n 1)
    [ -n "$window" ] || die "no window"
    xdotool windowactivate --sync "$window"
}

# Another window takes the focus: no tick runs until the game has it back.
focus_elsewhere() {
    xmessage -geometry 200x80+0+0 elsewhere >/dev/null 2>&1 &
    pids+=($!)
    other=$(xdotool search --sync --name '^xmessage$' | head -n 1)
    xdotool windowactivate --sync "$other"
    sleep 0.3
    paused=$(wc -l <"$work/window.jsonl")
    sleep 1
    [ "$(wc -l <"$work/window.jsonl")" -eq "$paused" ] || die "ticks ran while the window had no focus"
    xdotool windowactivate --sync "$window"
    for _ in $(seq 30); do
        [ "$(wc -l <"$work/window.jsonl")" -gt $((paused + 5)) ] && break
        sleep 0.1
    done
    [ "$(wc -l <"$work/window.jsonl")" -gt $((paused + 5)) ] || die "no tick after the focus came back"
    echo "focus: no tick for 1 s without the focus, then on from tick $paused"
}

opening() {
    start_game
    await '"titlePhase":1,' 10
    shot 1-title
    # F3's figures show in the window's top-left corner, over the picture only:
    # the frame hashes stay those of the headless replay.
    xdotool key F3
    local lit=0
    for _ in $(seq 30); do
        sleep 0.1
        import -window "$window" -crop 60x16+4+4 +repage "$work/overlay.png" || die "no overlay screenshot"
        lit=$(convert "$work/overlay.png" -fx 'r > 0.9 && g > 0.8 && b < 0.75 ? 1 : 0' -format '%[fx:mean]' info:)
        awk -v m="$lit" 'BEGIN { exit !(m > 0.05) }' && break
    done
    awk -v m="$lit" 'BEGIN { exit !(m > 0.05) }' || die "no overlay figures in the corner (lit $lit)"
    echo "overlay: $lit of the corner lit"
    focus_elsewhere
    press Return
    await '"mapPhase":1,' 10
    shot 2-new-game
    for _ in $(seq 40); do  # a few lines of the opening: a click does nothing while one types
        tail -n 1 "$work/window.jsonl" | grep -q '"scriptLine":[3-9]' && break
        click
        sleep 0.2
    done
    await '"scriptLine":[3-9]' 2
    shot 3-opening
}

free_play() {
    local opening=$(dirname "$0")/../support/to_free_play.txt
    start_game --resume "$opening"
    local replayed
    replayed=$(awk '!/^#/ { ticks += $1 } END { print ticks }' "$opening")
    for _ in $(seq 100); do
        [ "$(wc -l <"$work/window.jsonl")" -gt "$replayed" ] && break
        sleep 0.1
    done
    sed -n "${replayed}p" "$work/window.jsonl" | grep -q '"dialogueActive":0,' || die "no free play after the resumed script"
    xdotool keydown Right sleep 0.8 keyup Right
    await '"player":{"body":{"x":[1-9][0-9][0-9]' 2
    shot 4-walk
    press j
    await '"screenAlpha":135,' 3
    shot 5-menu
}

# The frame hashes of the window and its replay are compared in the opening
# (with the overlay on); free play compares the state lines, whose replay
# is faster without them.
hashes=
case $part in
opening) hashes=--frame-hash; opening ;;
freeplay) free_play ;;
*) die "no part $part" ;;
esac
xdotool key alt+F4
for _ in $(seq 50); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && die "the game did not quit when its window was closed"
wait "$game_pid"
status=$?
[ "$status" -eq 0 ] || die "exit status $status: $(tail -n 5 "$work/game.log")"
grep -q '^window_width = [0-9]' "$config" || die "the window's size is not in $config: $(cat "$config")"

# The recording, replayed headless, gives every state line of the window.
ticks=$(wc -l <"$work/window.jsonl")
"$game" --headless $hashes --data "$data" --save "$work/replay-save" --input "$work/run.txt" --ticks "$ticks" \
    --state "$work/replay.jsonl" 2>"$work/replay.log" || die "the replay failed: $(tail -n 3 "$work/replay.log")"
if ! cmp -s "$work/window.jsonl" "$work/replay.jsonl"; then
    line=$(cmp "$work/window.jsonl" "$work/replay.jsonl" 2>&1 | sed -n 's/.* line \([0-9]*\).*/\1/p')
    die "the replay departs from the window at tick ${line:-?} of $ticks"
fi
echo "window end-to-end: $part passed, $ticks ticks replayed exactly ($work)"
[ -n "${GLOAMHALL_E2E_KEEP:-}" ] || rm -rf "$work"
