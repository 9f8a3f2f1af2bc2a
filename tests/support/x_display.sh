# Sourced by the real-window scripts: an X server without a screen (Xvfb) on
# a free display, with the openbox window manager when asked for.
#
#   start_display WIDTHxHEIGHT [wm]   exports DISPLAY (and SDL_AUDIODRIVER=dummy,
#                                     and XDG_CONFIG_HOME=$work/config, so that
#                                     no gloamhall.ini of the machine's is used
#                                     or written); the servers' logs go to $work
#   stop_display                      stops what start_display started
#
# The script calls stop_display from its own exit trap.
display_pids=()

start_display() {
    local number=$((200 + RANDOM % 500))
    while [ -e "/tmp/.X$number-lock" ]; do number=$((number + 1)); done
    export DISPLAY=:$number SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config
    Xvfb "$DISPLAY" -screen 0 "$1x24" >"$work/xvfb.log" 2>&1 &
    display_pids+=($!)
    sleep 1
    if [ "${2:-}" = wm ]; then
        openbox >"$work/openbox.log" 2>&1 &
        display_pids+=($!)
        sleep 1
    fi
}

stop_display() {
    [ ${#display_pids[@]} -gt 0 ] && kill "${display_pids[@]}" 2>/dev/null
    display_pids=()
}
