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
# Everything, warnings as errors (./play.sh may have left the tests out of build/).
ours="-DGLOAMHALL_WERROR=ON -DGLOAMHALL_TESTS=ON -DGLOAMHALL_BENCH=ON"
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release $ours
cmake --build build -j "$jobs"
(cd build && ctest -j "$jobs" --output-on-failure)
# The browser version: the site built, then played in headless chromium.
tests/web/run
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGLOAMHALL_SANITIZE=ON $ours
# The data generators run during the build on cairo, pango and fontconfig,
# whose process-long caches the leak checker would report; memory errors
# still stop the build.
ASAN_OPTIONS=detect_leaks=0 cmake --build build-asan -j "$jobs"
(cd build-asan &&
    LSAN_OPTIONS="suppressions=$PWD/../tests/support/lsan.supp:print_suppressions=0" \
    ctest -j "$jobs" --output-on-failure)
# The Windows version, cross-built and run under wine (build-windows/).
tests/windows/run
echo "All tests passed in the release and the sanitizer build, in the browser and under wine."
