#!/bin/sh
# Builds gloamhall (release) and plays it. Arguments go to the game,
# e.g. ./play.sh --fullscreen
set -eu
cd "$(dirname "$0")"
scripts/need-packages play
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$(nproc)"
exec ./build/gloamhall "$@"
