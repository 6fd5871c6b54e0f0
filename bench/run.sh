#!/usr/bin/env bash
# Compares the cost of one whole run of roots with a plain C program printing
# the same report: instructions per process (callgrind, exact and repeatable)
# and wall time (hyperfine, side by side in one run, so the ratio is what
# counts on a shared machine). Builds everything first: roots as configured
# below, the one-file build (everything linked in, the C library too) and the
# baseline linked as usual and statically, so each build of roots is set
# against the baseline linked the same way.
#
#   bench/run.sh            roots as a Release build (-O3), as users get it
#   ROOTS_STATIC_RUNTIME=OFF bench/run.sh   the same with a shared libstdc++
set -euo pipefail
cd "$(dirname "$0")/.."

work=build/bench
mkdir -p "$work"
cmake -S . -B "$work/roots" -DCMAKE_BUILD_TYPE=Release -DROOTS_BUILD_TESTS=OFF -DROOTS_ONE_FILE=ON \
    -DROOTS_STATIC_RUNTIME="${ROOTS_STATIC_RUNTIME:-ON}" >/dev/null
cmake --build "$work/roots" --target roots roots-static >/dev/null
cc -std=c99 -O2 -ffp-contract=off -o "$work/baseline" bench/baseline.c -lm
cc -std=c99 -O2 -ffp-contract=off -static -o "$work/baseline-static" bench/baseline.c -lm

roots="$work/roots/src/roots"
one_file="$work/roots/one-file/roots"
baseline="$work/baseline"
baseline_static="$work/baseline-static"

# The comparison only means something if all print the same report.
for program in "$roots" "$one_file" "$baseline_static"; do
    if ! diff <("$program" </dev/null) <("$baseline" </dev/null) >/dev/null; then
        echo "$program and the baseline print different reports" >&2
        exit 1
    fi
done

instructions() {
    local out="$work/callgrind.out"
    valgrind --tool=callgrind --callgrind-out-file="$out" "$1" </dev/null >/dev/null 2>"$work/callgrind.log" || true
    awk '/^summary:/ {print $2}' "$out"
}

base_ir=$(instructions "$baseline")
base_static_ir=$(instructions "$baseline_static")
roots_ir=$(instructions "$roots")
one_file_ir=$(instructions "$one_file")
printf '%-16s %14s\n' program instructions
printf '%-16s %14s\n' baseline "$base_ir" baseline-static "$base_static_ir" \
    roots "$roots_ir" roots-one-file "$one_file_ir"
awk -v r="$roots_ir" -v o="$one_file_ir" -v b="$base_ir" -v s="$base_static_ir" 'BEGIN {
    printf "ratio roots/baseline:                   %.2f\n", r / b
    printf "ratio roots-one-file/baseline:          %.2f\n", o / b
    printf "ratio roots-one-file/baseline-static:   %.2f\n\n", o / s
}'

if command -v hyperfine >/dev/null; then
    # hyperfine gives each run an empty standard input, so the pause returns at once.
    hyperfine --warmup 20 --runs "${RUNS:-300}" -N -i --style basic --output null \
        -n baseline "$baseline" -n baseline-static "$baseline_static" \
        -n roots "$roots" -n roots-one-file "$one_file"
else
    echo "hyperfine is not installed: no wall times (apt-get install hyperfine)"
fi
