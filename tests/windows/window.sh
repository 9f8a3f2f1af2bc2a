#!/bin/bash
# gloamhall.exe in a real window under Xvfb (with openbox, which closes a
# window on Alt+F4 as a desktop does) and wine, driven by xdotool, its sound
# going through WASAPI to an ALSA device that plays nothing:
#
#   title      the title on screen, pixel for pixel the game's frame (F12's
#              screenshot of it); F11 full screen over the whole screen and
#              back to 959 by 539; Enter starts a game, a click moves the
#              opening on; Alt+F4 ends the program with status 0
#   gdi        the same title without Direct3D 9, through GDI
#   options    --resume to free play, Escape for the menu, a click on its
#              icon for the options, the music slider dragged to 99 and
#              saved; Ctrl+Q ends the program with status 0, and the next
#              start reads the saved volume
#
# It makes a wine prefix of its own once the display runs: wine's desktop
# takes the display it starts with, so a prefix booted without one has no
# windows to give.
#
#   tests/windows/window.sh GAME.EXE DATA_DIR PREFIX
set -u
game=${1:?gloamhall.exe}
data=${2:?data folder}
prefix=${3:?wine prefix to make}
work=$(mktemp -d)
here=$(dirname "$0")
. "$here/../support/x_display.sh"
. "$here/wine_env.sh"
game_pid=""
trap 'kill_game; stop_wine; stop_display' EXIT
start_display 1280x800 wm
start_wine "$prefix"
# The ALSA device wine's WASAPI plays to: one that takes every sample and
# plays none.
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' >"$work/asound.conf"
use_wine_sound "$work/asound.conf"

die() { echo "windows window: $*" >&2; echo "kept: $work" >&2; exit 1; }
states=$work/run.jsonl
state() { tail -n 1 "$states" 2>/dev/null; }
await() {
    for _ in $(seq $(($2 * 10))); do
        state | grep -q -- "$1" && return 0
        sleep 0.1
    done
    die "no state matching $1 within $2 s (last: $(state | cut -c1-300))"
}
tap() { xdotool keydown "$1" sleep 0.06 keyup "$1" sleep 0.1; }
click() { xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.06 mouseup 1 sleep 0.1; }
drag() {
    xdotool mousemove --window "$window" "$1" "$2" mousedown 1 sleep 0.06 mousemove --window "$window" "$3" "$4" \
        sleep 0.1 mouseup 1 sleep 0.1
}
client_size() { xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }'; }
start_game() {
    wine "$game" --data "$data" --save "$work/save" --state "$states" "$@" >"$work/game.log" 2>&1 &
    game_pid=$!
    await '"currentScene":[12],' 30
    window=$(timeout 20 xdotool search --sync --name "^Gloamhall-Demo$" | head -n 1)
    [ -n "$window" ] || die "no window"
    xdotool windowactivate --sync "$window"
}
# Ends the game the way the caller did, and checks it ended with status 0.
await_exit() {
    for _ in $(seq 100); do
        kill -0 "$game_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$game_pid" 2>/dev/null && die "the game did not end after $1"
    wait "$game_pid"
    local status=$?
    game_pid=""
    [ "$status" -eq 0 ] || die "exit status $status after $1: $(tail -n 5 "$work/game.log")"
}

# F12's screenshot of the frame on screen against the window's own pixels.
shows_the_frame() {
    rm -f "$work"/save/gloamhall-*.png
    tap F12
    local shot=""
    for _ in $(seq 30); do
        shot=$(ls "$work"/save/gloamhall-*.png 2>/dev/null | head -n 1)
        [ -n "$shot" ] && break
        sleep 0.1
    done
    [ -n "$shot" ] || die "$1: F12 saved no screenshot: $(cat "$work/game.log")"
    import -window "$window" "$work/$1.png" || die "$1: no screenshot of the window"
    local differing
    differing=$(compare -metric AE "$work/$1.png" "$shot" "$work/$1-diff.png" 2>&1)
    [ "$differing" = 0 ] || die "$1: the window shows $differing pixels other than the frame"
}

title() {
    start_game
    grep -q 'sound: WASAPI shared mode' "$work/game.log" || die "no WASAPI output: $(cat "$work/game.log")"
    grep -q 'sound: WASAPI shared mode' "$work/save/gloamhall.log" || die "no log beside the saves"
    await '"titlePhase":1,' 20
    sleep 0.5  # the fade-in's last frame shown
    [ "$(client_size)" = 959x539 ] || die "the client area is $(client_size), not 959x539"
    shows_the_frame title
    cp "$work/title.png" "$here/../../build-windows/window-title.png"
    tap F11
    for _ in $(seq 30); do [ "$(client_size)" = 1280x800 ] && break; sleep 0.1; done
    [ "$(client_size)" = 1280x800 ] || die "F11: the window is $(client_size), not the whole screen"
    # The picture scaled over the screen's width, black bars above and below it.
    local bars="" picture=""
    for _ in $(seq 20); do
        sleep 0.2
        import -window root "$work/fullscreen.png"
        bars=$(convert "$work/fullscreen.png" -crop 1280x38+0+0 +repage -colorspace Gray -format '%[fx:maxima]' info:)
        picture=$(convert "$work/fullscreen.png" -crop 1280x700+0+50 +repage -colorspace Gray -format '%[fx:mean]' info:)
        awk -v b="$bars" -v p="$picture" 'BEGIN { exit !(b < 0.01 && p > 0.02) }' && break
    done
    awk -v b="$bars" -v p="$picture" 'BEGIN { exit !(b < 0.01 && p > 0.02) }' ||
        die "F11: no picture with black bars over the screen (bars $bars, picture $picture)"
    tap F11
    for _ in $(seq 30); do [ "$(client_size)" = 959x539 ] && break; sleep 0.1; done
    [ "$(client_size)" = 959x539 ] || die "F11 again: the window is $(client_size), not 959x539"
    tap Return
    await '"currentScene":2,' 10
    await '"dialogueActive":1,' 10
    local line
    line=$(state | grep -o '"scriptLine":[0-9]*')
    for _ in $(seq 40); do
        state | grep -q -- "$line," || break
        click 400 300
        sleep 0.2
    done
    state | grep -q -- "$line," && die "clicks did not move the opening on from $line"
    xdotool key alt+F4
    await_exit "Alt+F4"
    echo "title: the window shows the frame pixel for pixel, F11 and back, Enter and a click reach the game"
}

options() {
    local opening=$here/../support/to_free_play.txt replayed
    start_game --resume "$opening"
    replayed=$(awk '!/^#/ { ticks += $1 } END { print ticks }' "$opening")
    for _ in $(seq 300); do
        [ "$(wc -l <"$states")" -gt "$replayed" ] && break
        sleep 0.1
    done
    sed -n "${replayed}p" "$states" | grep -q '"dialogueActive":0,' || die "no free play after the resumed script"
    tap Escape
    await '"screenAlpha":135,' 5
    tap Escape
    await '"menuOpen":0,' 5
    click 920 37
    await '"menuPage":3}' 5
    await '"screenAlpha":135,' 5
    drag 599 163 679 300
    await '"volume":\[99,' 5
    import -window "$window" "$work/options.png"
    xdotool key ctrl+q
    await_exit "Ctrl+Q"
    states=$work/again.jsonl
    start_game
    head -n 1 "$states" | grep -q '"volume":\[99,' || die "the second start did not read the saved volume"
    xdotool key alt+F4
    await_exit "Alt+F4"
    echo "options: the music slider dragged to 99, saved and read again"
}

# Without Direct3D 9 (wine's left out) the picture goes through GDI, as on
# a remote desktop: the same pixels.
gdi() {
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d9=" start_game
    grep -q 'shown with GDI' "$work/game.log" || die "no GDI: $(cat "$work/game.log")"
    await '"titlePhase":1,' 20
    sleep 0.5
    shows_the_frame gdi
    xdotool key alt+F4
    await_exit "Alt+F4 with GDI"
    echo "gdi: the window shows the frame pixel for pixel"
}

title
options
gdi
grep -h 'gloamhall:' "$work/game.log" | sort -u
echo "windows window: passed"
rm -rf "$work"
