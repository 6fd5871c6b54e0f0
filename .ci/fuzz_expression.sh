#!/usr/bin/env bash
# Fuzzes the expression language's parser and evaluator with libFuzzer for
# SECONDS (default 60), seeded with the functions a course types. Any crash,
# hang, sanitizer finding or broken contract fails the run and leaves the
# input that caused it in build/fuzz-expression/artifacts/. Needs clang and
# libFuzzer (Debian: clang, libclang-rt-dev).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
dir=build/fuzz-expression

cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DROOTS_BUILD_TESTS=OFF -DCMAKE_COMPILE_WARNING_AS_ERROR="${CI:-OFF}" >/dev/null
cmake --build "$dir" --target expression_fuzz

seeds="$dir/seeds"
mkdir -p "$seeds" "$dir/corpus" "$dir/artifacts"
i=0
for f in 'x^3 + x^2 - 2x - 2' '3*x*x + 2*x - 2' 'x³ − 2x + 2' 'cbrt(x)' 'atan(x)' 'x^2 - 2x + 1' \
         'cos(x) - x' 'sin(x)' '2sin(x)/(1+e^-x^2)' 'sqrt(abs(x))*tanh(x)-log(x)' 'x^-3 + 1e-3x' 'sine(x)' \
         'x - 2^(-x)' 'x^x = log10(x)/exp2(x)' '(x+1)^(1/3) - log2(x)' '1/2x'; do
    printf '%s' "$f" >"$seeds/seed-$i"
    i=$((i + 1))
done

# -timeout: a single input taking seconds is a hang; -max_len: a little more
# than the longest text the language takes, so that the cap is met too.
"$dir/expression/expression_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=1100 \
    -malloc_limit_mb=64 -rss_limit_mb=1024 -dict=expression/fuzz/expression.dict \
    -artifact_prefix="$dir/artifacts/" -print_final_stats=1 "$dir/corpus" "$seeds"
