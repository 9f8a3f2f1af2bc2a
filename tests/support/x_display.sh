# Sourced by the real-window scripts: an X server without a screen (Xvfb) on
# a free display, with the openbox window manager when asked for.
#
#   start_display WIDTHxHEIGHT [wm]   exports DISPLAY (and SDL_AUDIODRIVER=dummy,
#                                     and XDG_CONFIG_HOME=$work/config, so that
#                                     no gloamhall.ini of the machine's is used
#                                     or written); the servers' logs go to $work
#   stop_display                      stops what start_display started
#   kill_game                         kills the game whose pid is in $game_pid
#                                     (the script's own; nothing when empty)
#
# The script calls kill_game and stop_display from its own exit trap.
display_pids=()

start_display() {
    # The server picks a free display itself and writes its number once it
    # takes connections.
    Xvfb -displayfd 3 -screen 0 "$1x24" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    display_pids+=($!)
    await_display "grep -q '^[0-9]' '$work/display'"
    export DISPLAY=:$(head -n 1 "$work/display") SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config
    if [ "${2:-}" = wm ]; then
        # A window mapped before openbox runs its loop can wait for ever to be
        # shown: the game starts once openbox has run its start-up command.
        openbox --startup "touch '$work/openbox-ready'" >"$work/openbox.log" 2>&1 &
        display_pids+=($!)
        await_display "[ -e '$work/openbox-ready' ]"
    fi
}

# Polls until the command (a shell line) succeeds: the server or its window
# manager answers. At most 10 s; a later step then names what is missing.
await_display() {
    for _ in $(seq 200); do
        eval "$1" >/dev/null 2>&1 && return 0
        sleep 0.05
    done
}

stop_display() {
    [ ${#display_pids[@]} -gt 0 ] && kill "${display_pids[@]}" 2>/dev/null
    display_pids=()
}

kill_game() {
    [ -n "${game_pid:-}" ] && kill "$game_pid" 2>/dev/null
    return 0
}
