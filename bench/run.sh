#!/bin/sh
# Measures the game on this machine in one run and writes one table: the
# replays through --timedemo, the Google Benchmark programs (rasteriser and its
# peers pixman and cairo, map frames, pack load, sound load) and the window at
# the title under Xvfb.
#
#   bench/run.sh [BUILD_DIR] [OUTPUT.md]     (defaults: build, stdout only)
#
# Replays: the golden ones, tests/golden/*.txt.
# WINDOW_SECONDS (default 30; 0 skips) is how long the window runs;
# BENCH_CORE (default 0) is the processor the one-core replays, the
# benchmarks and the window are pinned to.
set -eu

here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
output=${2:-}
core=${BENCH_CORE:-0}
windowSeconds=${WINDOW_SECONDS:-30}
data=$build/data
game=$build/gloamhall
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for program in "$game" "$build/bench/raster_bench" "$build/bench/pack_load_bench" "$build/bench/audio_bench" \
               "$build/bench/map_scene_bench" "$build/bench/peer_bench" "$build/bench/settings_bench"; do
    [ -x "$program" ] || { echo "bench/run.sh: $program is missing; build first (cmake --build $build)" >&2; exit 1; }
done

replays=$(ls "$here"/tests/golden/*.txt)

# value NAME FILE: the value of a "timedemo NAME VALUE" line.
value() { awk -v name="$1" '$1 == "timedemo" && $2 == name { print $3 }' "$2"; }

# timedemo FILE REPORT [taskset...]: replays a script to its end.
timedemo() {
    script=$1; report=$2; shift 2
    mkdir -p "$work/save"
    "$@" "$game" --timedemo --input "$script" --data "$data" --save "$work/save" >"$report" 2>"$work/stderr" ||
        { cat "$work/stderr" >&2; exit 1; }
}

# benchmark PROGRAM FILTER [OPTION...]: "name milliseconds" per benchmark
# (real time), pinned to the replays' processor; with repetitions, the median.
benchmark() {
    program=$1; filter=$2; shift 2
    GLOAMHALL_DATA=$data taskset -c "$core" "$program" --benchmark_filter="$filter" --benchmark_format=csv "$@" 2>/dev/null |
        awk -F, '/^"/ { gsub(/"/, "", $1); if ($1 ~ /_(mean|stddev|cv)$/) next; sub(/_median$/, "", $1);
                        t = $3; u = $5; gsub(/"/, "", u);
                        f = (u == "ns") ? 1e-6 : (u == "us") ? 1e-3 : (u == "s") ? 1e3 : 1; print $1, t * f }'
}
# The ratios to memcpy: a single pass moves with what else the machine's
# memory is doing, so they are medians of nine passes in random order.
interleaved="--benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
             --benchmark_report_aggregates_only=true --benchmark_min_time=0.2"
ms() { awk -v name="$1" '$1 == name { print $2 }' "$2"; }
ratio() { awk "BEGIN { printf \"%.2f\", $1 / $2 }"; }

rows=$work/rows
: >"$rows"
row() { printf '| %s | %s | %s | %s |\n' "$1" "$2" "$3" "$4" >>"$rows"; }
verdict() { awk "BEGIN { print ($1) ? \"met\" : \"MISSED\" }"; }

# The replays, each on one core (the pack load then decodes on that one core
# too), then once free for the threaded pack load. The speed goal is the full
# play-through's; no tick after the boot may take over 1 ms, by the clock and
# by the game thread's processor time (which other programs on a busy machine
# do not lengthen). On a virtual machine the host may take the processor away
# for milliseconds at a time (its steal time, which /proc/stat counts); the
# clock then lengthens a tick that the game thread did not run longer.
stolen() { awk -v cpu="cpu$core" '$1 == cpu { print $9 * 10 }' /proc/stat; }
stolenBefore=$(stolen); replaysStart=$(date +%s.%N)
for script in $replays; do
    name=$(basename "$script" .txt)
    timedemo "$script" "$work/$name.one" taskset -c "$core"
    tps=$(value ticks_per_second "$work/$name.one")
    goal="-"; met="-"
    case $name in *playthrough*) goal=">= 2000"; met=$(verdict "$tps >= 2000") ;; esac
    row "replay $name, one core: ticks per second, whole run (after the boot)" \
        "$tps ($(value ticks_per_second_after_boot "$work/$name.one")), $(value ticks "$work/$name.one") ticks" "$goal" "$met"
    median=$(value tick_median_ms "$work/$name.one"); p99=$(value tick_p99_ms "$work/$name.one")
    row "replay $name: tick median / 99th percentile after the boot" "$median / $p99 ms" "-" "-"
    wall=$(value tick_longest_ms "$work/$name.one"); cpu=$(value tick_cpu_longest_ms "$work/$name.one")
    row "replay $name: longest tick after the boot, clock (tick) / thread processor time (tick)" \
        "$wall ms ($(value tick_longest_at "$work/$name.one")) / $cpu ms ($(value tick_cpu_longest_at "$work/$name.one")), $(value ticks_cpu_over_1ms "$work/$name.one") ticks over 1 ms" \
        "<= 1 ms" "$(verdict "$wall <= 1") / $(verdict "$cpu <= 1")"
    peak=$(value peak_memory_mib "$work/$name.one"); textures=$(value texture_mib "$work/$name.one")
    bound=$(awk "BEGIN { printf \"%.1f\", 1.2 * $textures + 40 }")
    row "replay $name: peak memory (decoded textures $textures MiB)" "$peak MiB" "<= $bound MiB" \
        "$(verdict "$peak <= $bound")"
done
row "processor $core taken by the host during the replays (steal time)" \
    "$(($(stolen) - stolenBefore)) ms of $(awk "BEGIN { printf \"%.1f\", $(date +%s.%N) - $replaysStart }") s" "-" "-"
first=$(echo "$replays" | head -n 1)
timedemo "$first" "$work/free"
load=$(value load_ms "$work/free")

# The Google Benchmark programs. The kernels' figures come once for each
# vector path the processor runs (GLOAMHALL_BLEND_PATH holds a program at one);
# the rows name the path.
kernels() {
    path=$1; label=$2
    # shellcheck disable=SC2086
    GLOAMHALL_BLEND_PATH=$path benchmark "$build/bench/raster_bench" 'Memcpy|FullScreen' $interleaved >"$work/raster" ||
        return 1
    [ -s "$work/raster" ] || return 1
    memcpy=$(ms BM_BackBufferMemcpy "$work/raster"); quad=$(ms BM_FullScreenQuadAlpha128 "$work/raster")
    copy=$(ms BM_FullScreenOpaqueQuad "$work/raster")
    row "$label: full-screen opaque copy / back-buffer memcpy" "$copy / $memcpy ms = $(ratio "$copy" "$memcpy")x" \
        "<= 1.05x" "$(verdict "$copy <= 1.05 * $memcpy")"
    row "$label: full-screen alpha-128 quad / back-buffer memcpy" "$quad / $memcpy ms = $(ratio "$quad" "$memcpy")x" \
        "<= 1.5x" "$(verdict "$quad <= 1.5 * $memcpy")"
    # The peers in one program, each against its own memcpy of the back buffer.
    # shellcheck disable=SC2086
    GLOAMHALL_BLEND_PATH=$path benchmark "$build/bench/peer_bench" '.' $interleaved >"$work/peers"
    peerMemcpy=$(ms BM_PeerMemcpy "$work/peers")
    gameCopy=$(ms BM_GameOpaqueCopy "$work/peers"); pixmanCopy=$(ms BM_PixmanSrc "$work/peers")
    cairoCopy=$(ms BM_CairoSource "$work/peers")
    gameBlend=$(ms BM_GameAlpha128 "$work/peers"); pixmanBlend=$(ms BM_PixmanOverAlpha128 "$work/peers")
    cairoBlend=$(ms BM_CairoOverAlpha128 "$work/peers")
    row "$label: peers, opaque copy / memcpy: game, pixman SRC, cairo SOURCE" \
        "$(ratio "$gameCopy" "$peerMemcpy")x, $(ratio "$pixmanCopy" "$peerMemcpy")x, $(ratio "$cairoCopy" "$peerMemcpy")x" \
        "game <= 1.05x and not behind either" \
        "$(verdict "$gameCopy <= 1.05 * $peerMemcpy && $gameCopy <= $pixmanCopy && $gameCopy <= $cairoCopy")"
    row "$label: peers, alpha-128 quad / memcpy: game, pixman OVER, cairo OVER" \
        "$(ratio "$gameBlend" "$peerMemcpy")x, $(ratio "$pixmanBlend" "$peerMemcpy")x, $(ratio "$cairoBlend" "$peerMemcpy")x" \
        "game <= 1.5x and ahead" \
        "$(verdict "$gameBlend <= 1.5 * $peerMemcpy && $gameBlend < $pixmanBlend && $gameBlend < $cairoBlend")"
}
for path in avx2 avx512; do
    label=$(echo "$path" | sed 's/avx512/AVX-512/; s/avx2/AVX2/')
    kernels "$path" "$label" ||
        row "$label: the kernels' figures" "not measured: this processor has no $label" "-" "-"
done
benchmark "$build/bench/map_scene_bench" 'openingDialogue' >"$work/map"
dialogue=$(ms BM_MapFrame/openingDialogue "$work/map")
row "opening dialogue frame (drawMapScene)" "$dialogue ms" "<= 1 ms" "$(verdict "$dialogue <= 1")"
benchmark "$build/bench/pack_load_bench" '.' >"$work/packs"
decode=$(ms BM_DecodeEveryImageOnOneThread "$work/packs"); loadAll=$(ms BM_LoadAllPacks "$work/packs")
row "boot's loading tick, headless (no logo time to decode in; benchmark of the load: $loadAll ms)" "$load ms" "-" "-"
row "decoding every shipped image on one thread" "$decode ms" "<= 100 ms" "$(verdict "$decode <= 100")"
benchmark "$build/bench/audio_bench" 'LoadLargestMusic' >"$work/audio"
sound=$(ms LoadLargestMusic "$work/audio")
row "largest sound file (sound\\bgm\\2.wav) through the game's load" "$sound ms" "<= 1 ms" "$(verdict "$sound <= 1")"
# The settings save on the ticks of a music drag, one every 15 ms: in the
# window the replace (its flush follows on the save flusher's thread), headless
# the replace and its flush; each alone and with the rest of the drag tick's
# update. Median and 99th percentile of 400 ticks.
GLOAMHALL_DATA=$data taskset -c "$core" "$build/bench/settings_bench" --benchmark_filter='ReplaceSaveFile|MusicDragTick' \
    --benchmark_format=csv 2>/dev/null >"$work/settings"
# tick NAME: "median / p99" of a settings benchmark, in ms.
tick() {
    awk -F, -v name="$1" '/^name,/ { for (i = 1; i <= NF; ++i) { gsub(/"/, "", $i); col[$i] = i } next }
        { n = $1; gsub(/"/, "", n); if (index(n, name "/") == 1) printf "%.3f / %.3f", $col["median_ms"], $col["p99_ms"] }' \
        "$work/settings"
}
windowSave=$(tick ReplaceSaveFile/window:1); windowDrag=$(tick MusicDragTick/window:1)
row "settings save on a music drag tick, window: the replace of 2048 bytes (the whole drag update), median / p99" \
    "$windowSave ($windowDrag) ms" "p99 <= 1 ms" "$(verdict "${windowDrag#* / } <= 1")"
row "settings save on a music drag tick, headless: the replace and its flush (the whole drag update), median / p99" \
    "$(tick ReplaceSaveFile/window:0) ($(tick MusicDragTick/window:0)) ms" "-" "-"

# The window at the title under Xvfb: processor use and tick intervals.
if [ "$windowSeconds" -gt 0 ]; then
    display=:$((90 + $$ % 100))
    Xvfb "$display" -screen 0 1280x720x24 >/dev/null 2>&1 &
    xvfb=$!
    sleep 1
    mkdir -p "$work/windowsave"
    DISPLAY=$display XDG_CONFIG_HOME=$work/config taskset -c "$core" "$game" --timedemo --ticks $((windowSeconds * 1000 / 15)) --data "$data" \
        --save "$work/windowsave" >"$work/window" 2>/dev/null || true
    kill "$xvfb"
    cpu=$(value cpu_percent "$work/window")
    row "window at the title, ${windowSeconds} s: processor" "$cpu % of one core" "<= 1.3 %" "$(verdict "$cpu <= 1.3")"
    windowLoad=$(value load_ms "$work/window")
    row "window: boot's loading tick, after the logo's 2 s of decoding ahead" "$windowLoad ms" "<= 30 ms" \
        "$(verdict "$windowLoad <= 30")"
    windowPeak=$(value peak_memory_mib "$work/window"); windowTextures=$(value texture_mib "$work/window")
    windowBound=$(awk "BEGIN { printf \"%.1f\", 1.2 * $windowTextures + 40 }")
    row "window: peak memory (decoded textures $windowTextures MiB)" "$windowPeak MiB" "<= $windowBound MiB" \
        "$(verdict "$windowPeak <= $windowBound")"
    interval=$(value interval_p99_ms "$work/window")
    row "window at the title: tick interval median / 99th pct" \
        "$(value interval_median_ms "$work/window") / $interval ms" "99th < 17 ms" "$(verdict "$interval < 17")"
fi

{
    echo "Measured $(date -u '+%Y-%m-%d %H:%M UTC') on $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(nproc) processors"
    echo
    echo "| measure | figure | goal | |"
    echo "|---|---|---|---|"
    cat "$rows"
} | if [ -n "$output" ]; then tee "$output"; else cat; fi
