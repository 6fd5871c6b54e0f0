#!/usr/bin/env bash
# Compares the cost of one whole run of roots with a plain C program printing
# the same report: instructions per process (callgrind, exact and repeatable)
# and wall time (hyperfine, side by side in one run, so the ratio is what
# counts on a shared machine). Builds both first.
#
#   bench/run.sh            roots as the default preset builds it
#   ROOTS_STATIC_RUNTIME=OFF bench/run.sh   the same with a shared libstdc++
set -euo pipefail
cd "$(dirname "$0")/.."

work=build/bench
mkdir -p "$work"
cmake -S . -B "$work/roots" -G Ninja -DCMAKE_BUILD_TYPE=Release -DROOTS_BUILD_TESTS=OFF \
    -DROOTS_STATIC_RUNTIME="${ROOTS_STATIC_RUNTIME:-ON}" >/dev/null
cmake --build "$work/roots" --target roots >/dev/null
cc -std=c99 -O2 -ffp-contract=off -o "$work/baseline" bench/baseline.c -lm

roots="$work/roots/src/roots"
baseline="$work/baseline"

# The comparison only means something if both print the same report.
if ! diff <("$roots" </dev/null) <("$baseline" </dev/null) >/dev/null; then
    echo "the baseline's report differs from roots'" >&2
    exit 1
fi

instructions() {
    local out="$work/callgrind.out"
    valgrind --tool=callgrind --callgrind-out-file="$out" "$1" </dev/null >/dev/null 2>"$work/callgrind.log" || true
    awk '/^summary:/ {print $2}' "$out"
}

base_ir=$(instructions "$baseline")
roots_ir=$(instructions "$roots")
printf '%-10s %14s\n' program instructions
printf '%-10s %14s\n' baseline "$base_ir" roots "$roots_ir"
awk -v r="$roots_ir" -v b="$base_ir" 'BEGIN {printf "ratio roots/baseline: %.2f\n\n", r / b}'

if command -v hyperfine >/dev/null; then
    # hyperfine gives each run an empty standard input, so the pause returns at once.
    hyperfine --warmup 20 --runs "${RUNS:-300}" -N -i --style basic --output null \
        -n baseline "$baseline" -n roots "$roots"
else
    echo "hyperfine is not installed: no wall times (apt-get install hyperfine)"
fi
