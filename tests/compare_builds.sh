#!/usr/bin/env bash
# Builds roots with gcc and clang at -O0, -O2 and -O3, with clang against
# LLVM's libc++ (the C++ library of macOS), for x86-64-v3 (the x86-64 level
# with FMA), and cross-compiled for 64-bit ARM (run under qemu-aarch64), and
# checks that every build prints the expected report, byte for byte, and
# nothing on standard error. Fused multiply-adds are what could creep into
# the arithmetic: the build forbids contracting into them, and these builds
# are where it would show. On aarch64, where every processor has FMA and GCC
# contracts by default, the sources compiled alone, without the build's
# flags, must print the expected report with exactly the 7 lines of
# tests/expected/contracted-aarch64.diff changed, those and no others, so
# that the comparison is seen to be able to fail.
#
# A build that cannot be made here is reported as SKIPPED. Where CI is set
# (.ci/run installs everything that they need) a skip fails the comparison.
set -euo pipefail
cd "$(dirname "$0")/.."

expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
cat tests/expected/report.txt > "$expected"
printf 'Press any key to continue . . . \n' >> "$expected"
contracted=tests/expected/contracted-aarch64.diff

skipped=()
skip() {
    echo "SKIPPED $1"
    skipped+=("$1")
}

# Each build: what its report must be ("same": the expected report;
# "contracted": the expected report changed as $contracted shows), how it is
# made ("cmake": the project's build; "alone": the POSIX sources in one
# compiler command, none of the build's flags), the compiler, its flags.
builds=()
for compiler in g++ clang++; do
    for level in O0 O2 O3; do
        builds+=("same cmake $compiler -$level")
    done
done

if echo 'int main() {}' | clang++ -x c++ -stdlib=libc++ -o /dev/null - 2>/dev/null; then
    builds+=("same cmake clang++ -O2 -stdlib=libc++")
else
    skip "the libc++ build: clang++ -stdlib=libc++ cannot link here (apt-get install libc++-dev libc++abi-dev)"
fi

# x86-64-v3 is AVX2 with FMA and its companions; the build's code needs all
# of them to run. A processor without them runs it under qemu-x86_64, whose
# "max" processor has them, FMA included.
v3_flags="avx avx2 bmi1 bmi2 f16c fma movbe xsave abm"
v3_run=""
missing=""
if [ "$(uname -m)" != x86_64 ]; then
    missing="not an x86-64 processor"
else
    for flag in $v3_flags; do
        if ! grep -qw "$flag" /proc/cpuinfo; then
            missing="$missing $flag"
        fi
    done
    if [ -n "$missing" ] && command -v qemu-x86_64 >/dev/null; then
        echo "this processor lacks:$missing; the x86-64-v3 builds run under qemu-x86_64 -cpu max"
        missing=""
        v3_run="qemu-x86_64 -cpu max"
    fi
fi
if [ -z "$missing" ]; then
    for compiler in g++ clang++; do
        builds+=("same cmake $compiler -O2 -march=x86-64-v3")
    done
else
    skip "the FMA builds (-march=x86-64-v3): this processor lacks:$missing, and qemu-x86_64 is missing (qemu-user)"
fi

# The aarch64 builds run under qemu with Debian's arm64 C and C++ libraries.
missing=""
for need in aarch64-linux-gnu-g++ qemu-aarch64; do
    command -v "$need" >/dev/null || missing="$missing $need"
done
[ -e /lib/ld-linux-aarch64.so.1 ] || missing="$missing libc6:arm64"
if [ -z "$missing" ]; then
    builds+=("same cmake aarch64-linux-gnu-g++ -O2")
    builds+=("contracted alone aarch64-linux-gnu-g++ -O2")
else
    skip "the aarch64 builds: missing here:$missing"
fi

mkdir -p build/compare
failed=0
for build in "${builds[@]}"; do
    read -r must how compiler flags <<<"$build"
    dir="build/compare/$how-$compiler${flags// /}"
    mkdir -p "$dir"
    name="$compiler $flags"
    run=()
    case "$compiler $flags" in
        aarch64-linux-gnu-*) run=(qemu-aarch64) ;;
        *-march=x86-64-v3*) read -r -a run <<<"$v3_run" ;;
    esac
    if [ "$how" = alone ]; then
        name="$name (the sources alone)"
        sources=()
        # The program's sources: not the other platform's pause, nor the
        # page's stdio headings, which stand in for the stream ones there.
        for source in src/*.cpp; do
            case "$source" in
                src/pause_windows.cpp | src/heading_stdio.cpp) ;;
                *) sources+=("$source") ;;
            esac
        done
        # shellcheck disable=SC2086 # the flags are words
        built() { "$compiler" -std=c++17 $flags -Isrc "${sources[@]}" -o "$dir/roots" >"$dir.log" 2>&1; }
    else
        configure=(-DCMAKE_CXX_COMPILER="$compiler")
        case "$compiler" in
            aarch64-linux-gnu-*) configure=(-DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/linux-aarch64.cmake") ;;
        esac
        built() {
            cmake -S . -B "$dir" "${configure[@]}" \
                -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="$flags" \
                -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DROOTS_BUILD_TESTS=OFF >"$dir.log" 2>&1 &&
                cmake --build "$dir" --target roots >>"$dir.log" 2>&1 &&
                cp "$dir/src/roots" "$dir/roots"
        }
    fi
    if ! built; then
        echo "$name: build failed"
        tail -20 "$dir.log"
        failed=1
        continue
    fi
    status=0
    "${run[@]}" "$dir/roots" </dev/null >"$dir/report.txt" 2>"$dir/stderr.txt" || status=$?
    # The whole output against the expected one: a line lost counts as much
    # as a line changed.
    diff "$expected" "$dir/report.txt" >"$dir/report.diff" || true
    if [ "$status" -ne 1 ]; then
        echo "$name: exit status $status, not 1"
        failed=1
    elif [ -s "$dir/stderr.txt" ]; then
        echo "$name: wrote on standard error:"
        head -5 "$dir/stderr.txt"
        failed=1
    elif [ "$must" = same ] && [ ! -s "$dir/report.diff" ]; then
        echo "$name: same report"
    elif [ "$must" = contracted ] && cmp -s "$dir/report.diff" "$contracted"; then
        echo "$name: report differs in exactly the lines of $contracted, as it must:"
        cat "$dir/report.diff"
    else
        if [ "$must" = same ]; then
            echo "$name: report differs from the expected one (<) here (>):"
        else
            echo "$name: report differs from the expected one (<) here (>) otherwise than $contracted:"
        fi
        head -20 "$dir/report.diff"
        failed=1
    fi
done

if [ "${#skipped[@]}" -gt 0 ] && [ "${CI:-}" = true ]; then
    echo "CI installs everything that every build needs, so none may be skipped here:"
    printf '  %s\n' "${skipped[@]}"
    failed=1
fi
exit "$failed"
