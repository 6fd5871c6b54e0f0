#!/usr/bin/env bash
# Builds roots with gcc and clang at -O0, -O2 and -O3, with clang against
# LLVM's libc++ (the C++ library of macOS), and cross-compiled for 64-bit ARM
# (run under qemu-aarch64), and checks that every build prints the same report,
# byte for byte, as the expected one. Fused multiply-adds are what could creep
# into the arithmetic: the build forbids contracting into them, and these
# builds are where it would show. Where the processor can run x86-64-v3 code,
# gcc and clang also build for it, the one x86-64 level with FMA. On aarch64,
# where every processor has FMA and GCC contracts by default, the sources
# compiled alone, without the build's flags, must still show the 7 lines that
# contraction changes, so that the comparison is seen to be able to fail.
set -euo pipefail
cd "$(dirname "$0")/.."

expected=$(mktemp)
trap 'rm -f "$expected"' EXIT
cat tests/expected/report.txt > "$expected"
printf 'Press any key to continue . . . \n' >> "$expected"

# Each build: how many lines of its report differ from the expected one, how
# it is made ("cmake": the project's build; "alone": the POSIX sources in one
# compiler command, none of the build's flags), the compiler, its flags.
builds=()
for compiler in g++ clang++; do
    for level in O0 O2 O3; do
        builds+=("0 cmake $compiler -$level")
    done
done

if echo 'int main() {}' | clang++ -x c++ -stdlib=libc++ -o /dev/null - 2>/dev/null; then
    builds+=("0 cmake clang++ -O2 -stdlib=libc++")
else
    echo "SKIPPED the libc++ build: clang++ -stdlib=libc++ cannot link here (apt-get install libc++-dev)"
fi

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
        builds+=("0 cmake $compiler -O2 -march=x86-64-v3")
    done
else
    echo "SKIPPED the FMA builds (-march=x86-64-v3): this processor lacks:$missing"
    echo "  so no x86-64 build here would notice contraction into fused multiply-adds"
fi

# The aarch64 builds run under qemu with Debian's arm64 C and C++ libraries.
missing=""
for need in aarch64-linux-gnu-g++ qemu-aarch64; do
    command -v "$need" >/dev/null || missing="$missing $need"
done
[ -e /lib/ld-linux-aarch64.so.1 ] || missing="$missing libc6:arm64"
if [ -z "$missing" ]; then
    builds+=("0 cmake aarch64-linux-gnu-g++ -O2")
    builds+=("7 alone aarch64-linux-gnu-g++ -O2")
else
    echo "SKIPPED the aarch64 builds: missing here:$missing"
fi

mkdir -p build/compare
failed=0
for build in "${builds[@]}"; do
    read -r differing how compiler flags <<<"$build"
    dir="build/compare/$how-$compiler${flags// /}"
    mkdir -p "$dir"
    name="$compiler $flags"
    run=()
    case "$compiler" in
        aarch64-linux-gnu-*) run=(qemu-aarch64) ;;
    esac
    if [ "$how" = alone ]; then
        name="$name (the sources alone)"
        sources=()
        for source in src/*.cpp; do
            [ "$source" = src/pause_windows.cpp ] || sources+=("$source")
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
    "${run[@]}" "$dir/roots" </dev/null >"$dir/report.txt" || status=$?
    lines=$(diff "$expected" "$dir/report.txt" | grep -c '^>' || true)
    if [ "$status" -ne 1 ]; then
        echo "$name: exit status $status, not 1"
        failed=1
    elif [ "$lines" -eq 0 ] && [ "$differing" -eq 0 ]; then
        echo "$name: same report"
    elif [ "$lines" -eq "$differing" ]; then
        echo "$name: report differs in $lines lines, as it must:"
        diff "$expected" "$dir/report.txt" || true
    else
        echo "$name: report differs in $lines lines, not in $differing"
        diff "$expected" "$dir/report.txt" | head -20 || true
        failed=1
    fi
done
exit "$failed"
