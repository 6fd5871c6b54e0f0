#!/usr/bin/env bash
# Builds roots with gcc and clang at -O0, -O2 and -O3 and checks that every
# build prints the same report, byte for byte, as the expected one.
set -euo pipefail
cd "$(dirname "$0")/.."

expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
cat tests/expected/report.txt > "$expected"
printf 'Press any key to continue . . . \n' >> "$expected"

failed=0
for compiler in g++ clang++; do
    for level in O0 O2 O3; do
        dir="build/compare/$compiler-$level"
        cmake -S . -B "$dir" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" \
            -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-$level" \
            -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DROOTS_BUILD_TESTS=OFF >/dev/null
        cmake --build "$dir" --target roots >/dev/null
        status=0
        "$dir/src/roots" </dev/null >"$dir/report.txt" || status=$?
        if [ "$status" -ne 1 ]; then
            echo "$compiler -$level: exit status $status, not 1"
            failed=1
        elif cmp -s "$expected" "$dir/report.txt"; then
            echo "$compiler -$level: same report"
        else
            echo "$compiler -$level: report differs"
            diff "$expected" "$dir/report.txt" | head -20 || true
            failed=1
        fi
    done
done
exit "$failed"
