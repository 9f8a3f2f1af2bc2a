#!/bin/sh
# Builds the game and its data (release, without the tests, benchmarks
# and fuzz targets: the "play" preset of CMakePresets.json) and plays it.
# Arguments go to the game, e.g. ./play.sh --fullscreen
set -eu
cd "$(dirname "$0")"
scripts/need-packages play
cmake --preset play
cmake --build --preset play -j "$(nproc)"
exec ./build/gloamhall "$@"
