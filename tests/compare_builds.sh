#!/usr/bin/env bash
# Builds roots with gcc and clang at -O0, -O2 and -O3 and checks that every
# build prints the same report, byte for byte, as the expected one. Where the
# processor can run x86-64-v3 code, gcc and clang also build for it: only
# there is a fused multiply-add available, so only those builds would show
# floating-point contraction creeping into the arithmetic.
set -euo pipefail
cd "$(dirname "$0")/.."

expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
cat tests/expected/report.txt > "$expected"
printf 'Press any key to continue . . . \n' >> "$expected"

builds=()
for compiler in g++ clang++; do
    for level in O0 O2 O3; do
        builds+=("$compiler -$level")
    done
done

# x86-64-v3 is AVX2 with FMA and its companions; the build's code needs all
# of them to run.
v3_flags="avx avx2 bmi1 bmi2 f16c fma movbe xsave abm"
missing=""
if [ "$(uname -m)" != x86_64 ]; then
    missing="not an x86-64 processor"
else
    for flag in $v3_flags; do
        if ! grep -qw "$flag" /proc/cpuinfo; then
            missing="$missing $flag"
        fi
    done
fi
if [ -z "$missing" ]; then
    for compiler in g++ clang++; do
        builds+=("$compiler -O2 -march=x86-64-v3")
    done
else
    echo "SKIPPED the FMA builds (-march=x86-64-v3): this processor lacks:$missing"
    echo "  so nothing here would notice contraction into fused multiply-adds"
fi

mkdir -p build/compare
failed=0
for build in "${builds[@]}"; do
    read -r compiler flags <<<"$build"
    dir="build/compare/$compiler${flags// /}"
    if ! cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER="$compiler" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
        -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DROOTS_BUILD_TESTS=OFF >"$dir.log" 2>&1 ||
        ! cmake --build "$dir" --target roots >>"$dir.log" 2>&1; then
        echo "$compiler $flags: build failed"
        tail -20 "$dir.log"
        failed=1
        continue
    fi
    status=0
    "$dir/src/roots" </dev/null >"$dir/report.txt" || status=$?
    if [ "$status" -ne 1 ]; then
        echo "$compiler $flags: exit status $status, not 1"
        failed=1
    elif cmp -s "$expected" "$dir/report.txt"; then
        echo "$compiler $flags: same report"
    else
        echo "$compiler $flags: report differs in $(diff "$expected" "$dir/report.txt" | grep -c '^>') lines"
        diff "$expected" "$dir/report.txt" | head -20 || true
        failed=1
    fi
done
exit "$failed"
