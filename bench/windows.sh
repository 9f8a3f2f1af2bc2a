#!/bin/bash
# The Windows build under wine beside the Linux build, on this machine:
#   - the play-through replayed headless with --timedemo, the two builds in
#     turn RUNS times: the median ticks per second of each and their ratio;
#   - the window at the title under Xvfb, SECONDS long: the processor time
#     the game's process used, as a share of one processor (the Linux
#     window beside it for comparison);
#   - the size of gloamhall.exe and of the packages.
#
#   bench/windows.sh [RUNS] [SECONDS]   (after scripts/windows-build; defaults 5 and 10)
set -eu
cd "$(dirname "$0")/.."
runs=${1:-5}
seconds=${2:-10}
work=$(mktemp -d)
. tests/support/x_display.sh
. tests/windows/wine_env.sh
trap 'stop_wine; stop_display; rm -rf "$work"' EXIT
start_display 1280x800
start_wine "$PWD/build-windows/wine-bench"

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ticks_per_second() { "$@" --headless --timedemo --seed 1 --save "$work/save" --input tests/golden/playthrough.txt 2>/dev/null |
    awk '$2 == "ticks_per_second" { print $3 }'; }
for _ in $(seq "$runs"); do
    ticks_per_second build/gloamhall --data build/data >>"$work/linux"
    ticks_per_second wine build-windows/gloamhall.exe --data build-windows/data >>"$work/wine"
done
linux=$(median <"$work/linux")
wine=$(median <"$work/wine")
echo "play-through headless, ticks per second (median of $runs): Linux $linux, wine $wine ($(awk -v w="$wine" -v l="$linux" 'BEGIN { printf "%.2f", w / l }') of Linux)"

# The processor time (user and system) of a process and its threads, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
idle_at_title() {
    "$@" --data "$data" --save "$work/idle-save" >/dev/null 2>&1 &
    local pid=$!  # wine's loader becomes the Windows program itself
    sleep 8  # boot and load, the title faded in
    local before after
    before=$(cpu_ticks "$pid")
    sleep "$seconds"
    after=$(cpu_ticks "$pid")
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    awk -v t=$((after - before)) -v s="$seconds" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f %%", 100 * t / hz / s }'
}
data=build-windows/data
wine_idle=$(idle_at_title wine build-windows/gloamhall.exe)
data=build/data
linux_idle=$(idle_at_title build/gloamhall)
echo "window at the title, processor time over $seconds s: wine $wine_idle of one processor (Linux $linux_idle)"
ls -l build-windows/gloamhall.exe build-windows/gloamhall-*-windows-x64.zip build-windows/gloamhall-*-setup.exe |
    awk '{ printf "%s: %d bytes\n", $9, $5 }'
