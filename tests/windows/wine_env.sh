# Sourced by the Windows tests: wine, quiet and quick. A throwaway prefix
# of the build's own, made once per run (wineboot -i), its server started
# first and kept for the whole run (wineserver -p), no debug channels, no
# Mono or Gecko offered, and no sound drivers unless a test asks for them
# (use_wine_sound).
#
#   start_wine PREFIX   makes the prefix afresh and starts its server
#   stop_wine           stops the server (the script's exit trap calls it)
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winealsa.drv,winepulse.drv,wineoss.drv="

start_wine() {
    export WINEPREFIX=$1
    # A server left by a run that was killed would outlive its prefix.
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    wineserver -p >"$WINEPREFIX.server.log" 2>&1
    wineboot -i >"$WINEPREFIX.boot.log" 2>&1
}

# Sound through ALSA only, onto the device an ALSA_CONFIG_PATH file names.
use_wine_sound() {
    export WINEDLLOVERRIDES="mscoree,mshtml=;winepulse.drv,wineoss.drv="
    export ALSA_CONFIG_PATH=$1
}

stop_wine() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    return 0
}
