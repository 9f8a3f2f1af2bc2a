#!/bin/sh
# Builds everything twice, as a release build (build/) and with
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), and runs
# the whole test suite in both; between the two, the browser version
# (build-web/) and its tests in headless chromium; last the Windows version
# (build-windows/), its tests under wine.
set -eu
cd "$(dirname "$0")"
scripts/need-packages test
jobs=$(nproc)
# Everything, warnings as errors (./play.sh may have left the tests out of
# build/): the presets of CMakePresets.json.
cmake --preset release
cmake --build --preset release -j "$jobs"
ctest --preset release -j "$jobs"
# The browser version: the site built, then played in headless chromium.
tests/web/run
cmake --preset sanitizers
# The data generators run during the build on cairo, pango and fontconfig,
# whose process-long caches the leak checker would report; memory errors
# still stop the build.
ASAN_OPTIONS=detect_leaks=0 cmake --build --preset sanitizers -j "$jobs"
ctest --preset sanitizers -j "$jobs"
# The Windows version, cross-built and run under wine (build-windows/).
tests/windows/run
echo "All tests passed in the release and the sanitizer build, in the browser and under wine."
