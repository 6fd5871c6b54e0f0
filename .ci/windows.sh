#!/usr/bin/env bash
# The Windows builds and their tests under wine: 64-bit, then the original
# 32-bit x86 target under 32-bit wine. Both use one wine prefix in build/,
# which the first test run makes; the wine server is stopped at the end, also
# when a step fails, so that nothing of wine outlives CI.
set -euo pipefail
cd "$(dirname "$0")/.."
export WINEPREFIX="$PWD/build/wine-prefix" WINEDEBUG=-all
stop_wine() { "$(command -v wineserver || echo /usr/lib/wine/wineserver64)" -k 2>/dev/null || true; }
trap stop_wine EXIT
for preset in windows-x64 windows-x86; do
    cmake --workflow --preset "$preset"
    .ci/ctest-no-skips.py "$preset" "build/$preset"
    stop_wine
done
